/*
 * Turns a whole description text into lines grouped by level, and lines back into text. Parse cuts
 * at carriage returns and hands each piece to DifferenceLine::Parse; a faulty line is reported and
 * left out while the rest go on.
 */
#include "level_description.h"

namespace glimmer::content {

LevelDescription LevelDescription::Parse(std::string_view text,
                                         std::vector<std::string>* problems) {
  LevelDescription description;
  if (text.find('\n') != std::string_view::npos) {
    problems->push_back("the text contains a line feed");
  }
  if (text.empty() || text.back() != '\r') {
    problems->push_back("the text does not end with a carriage return");
  }
  std::size_t start = 0;
  int lineNumber = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\r', start);
    // An unterminated last line is still parsed, besides being reported above.
    if (end == std::string_view::npos) end = text.size();
    ++lineNumber;
    // After a final "\r\n" the remaining piece is a lone line feed, which becomes an empty line
    // and is reported as having 1 field.
    std::string_view line = text.substr(start, end - start);
    // A line feed was reported above; parse the rest of the line so later checks still run.
    if (!line.empty() && line.front() == '\n') line.remove_prefix(1);
    std::string error;
    if (auto parsed = DifferenceLine::Parse(line, &error)) {
      description.lines_[parsed->level].push_back(*parsed);
    } else {
      problems->push_back("line " + std::to_string(lineNumber) + ": " + error);
    }
    start = end + 1;
  }
  return description;
}

std::string LevelDescription::Format(const std::vector<DifferenceLine>& lines) {
  std::string text;
  for (const DifferenceLine& line : lines) {
    text += line.Format();
    text += '\r';
  }
  return text;
}

const std::vector<DifferenceLine>& LevelDescription::LinesOf(int level) const {
  // One lasting empty vector lets an unknown level return a valid reference. Other references last
  // only as long as this description.
  static const std::vector<DifferenceLine> kNone;
  const auto found = lines_.find(level);
  return found == lines_.end() ? kNone : found->second;
}

std::vector<int> LevelDescription::Levels() const {
  std::vector<int> levels;
  // The map is ordered by level, which makes the result ascending without a sort.
  for (const auto& [level, lines] : lines_) levels.push_back(level);
  return levels;
}

}  // namespace glimmer::content
