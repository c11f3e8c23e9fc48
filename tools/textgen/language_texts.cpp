/*
 * Turns one language's JSON into checked texts and builds level captions from them. FromJson reads
 * section by section through a JsonReader, which throws at the first missing, mistyped or badly
 * formed text and names the source file and key. LevelText later relies on what was checked there:
 * a title for each scene kind, both placeholders in the template and ten digits.
 */
#include "language_texts.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace glimmer::textgen {

namespace {

class JsonReader {
 public:
  explicit JsonReader(const std::filesystem::path& origin) : origin_(origin.string()) {}

  // Since this does not return, callers can use the iterator they have just tested without another
  // branch.
  [[noreturn]] void Fail(std::string_view key, std::string_view problem) const {
    throw std::runtime_error(origin_ + ": \"" + std::string(key) + "\" " + std::string(problem));
  }

  const nlohmann::json& Object(const nlohmann::json& parent, std::string_view key) const {
    auto found = parent.find(key);
    if (found == parent.end() || !found->is_object()) Fail(key, "must be an object");
    return *found;
  }

  std::string Text(const nlohmann::json& parent, std::string_view key) const {
    auto found = parent.find(key);
    if (found == parent.end() || !found->is_string()) Fail(key, "is missing or not a string");
    std::string text = found->get<std::string>();
    CheckText(text, key);
    return text;
  }

  void CheckText(const std::string& text, std::string_view key) const {
    if (text.empty()) Fail(key, "is empty");
    // The bytes are read as unsigned, so those of multi-byte UTF-8 characters are 0x80 or more and
    // pass. As signed values they would be negative and count as control characters.
    for (unsigned char c : text) {
      if (c == ';') Fail(key, "contains \";\", the field separator");
      if (c == '#') Fail(key, "contains \"#\", the rate text's line break");
      if (c < 0x20 || c == 0x7F) Fail(key, "contains a control character or line break");
    }
    // The readers trim message and level texts; a field keeps its spaces but shows them oddly.
    const unsigned char first = static_cast<unsigned char>(text.front());
    const unsigned char last = static_cast<unsigned char>(text.back());
    if (first == ' ' || last == ' ') Fail(key, "starts or ends with a space");
    // U+00A0 ends in 0xA0; the readers' trimming would keep it, but a caption should not.
    if (text.size() >= 2 && static_cast<unsigned char>(text[text.size() - 2]) == 0xC2 &&
        last == 0xA0) {
      Fail(key, "ends with a no-break space");
    }
  }

 private:
  std::string origin_;
};

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // is not expanded again and the loop ends. The searched text must not be empty.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Without a "digits" entry the ASCII digits 0 to 9 are used. Otherwise slot d receives the bytes
// of the d-th character, whatever their number.
std::array<std::string, 10> ReadDigits(const JsonReader& reader, const nlohmann::json& json) {
  std::array<std::string, 10> digits;
  auto found = json.find("digits");
  if (found == json.end()) {
    for (int d = 0; d < 10; ++d) digits[d] = std::string(1, static_cast<char>('0' + d));
    return digits;
  }
  if (!found->is_string()) reader.Fail("digits", "must be a string of ten digits");
  const std::string text = found->get<std::string>();
  // Split into UTF-8 code points: every byte that is not a continuation byte starts one.
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The two top bits of a continuation byte are 10. For U+0663, stored as D9 A3, D9 starts a
    // digit and A3 is appended to it.
    const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts) {
      // Checked before counting up, so an eleventh character fails here and the index below stays
      // inside the array.
      if (count == digits.size()) reader.Fail("digits", "must have exactly ten digits");
      ++count;
    }
    // Still zero means that the text began with a continuation byte, and count - 1 would wrap
    // around.
    if (count == 0) reader.Fail("digits", "is not UTF-8");
    digits[count - 1] += text[i];
  }
  if (count != digits.size()) reader.Fail("digits", "must have exactly ten digits");
  return digits;
}

}  // namespace

LanguageTexts LanguageTexts::FromJson(const nlohmann::json& json, std::string_view expectedCode,
                                      const std::filesystem::path& origin) {
  const JsonReader reader(origin);
  if (!json.is_object()) reader.Fail("(file)", "must hold a JSON object");

  LanguageTexts texts;
  texts.code = reader.Text(json, "code");
  if (texts.code != expectedCode) reader.Fail("code", "does not match the file name");
  // The size is in bytes, so this amounts to two letters for an ASCII code.
  if (texts.code.size() != 2) reader.Fail("code", "must have two letters");
  texts.language = reader.Text(json, "language");

  const nlohmann::json& buttons = reader.Object(json, "buttons");
  texts.shop = reader.Text(buttons, "shop");
  texts.info = reader.Text(buttons, "info");
  texts.quit = reader.Text(buttons, "quit");
  texts.reset = reader.Text(buttons, "reset");
  texts.levels = reader.Text(buttons, "levels");
  texts.yes = reader.Text(buttons, "yes");
  texts.no = reader.Text(buttons, "no");

  const nlohmann::json& status = reader.Object(json, "status");
  texts.downloading = reader.Text(status, "downloading");
  texts.loading = reader.Text(status, "loading");
  texts.done = reader.Text(status, "done");

  const nlohmann::json& questions = reader.Object(json, "questions");
  texts.quitQuestion = reader.Text(questions, "quit");
  texts.startOverQuestion = reader.Text(questions, "startOver");

  const nlohmann::json& packages = reader.Object(json, "packages");
  // The count rules out extra names, and the lookups below rule out missing ones; together they
  // make the match exact.
  if (packages.size() != content::kPackageNames.size()) {
    reader.Fail("packages", "must name exactly the four packages");
  }
  for (std::size_t p = 0; p < content::kPackageNames.size(); ++p) {
    texts.packageTitles[p] = reader.Text(packages, content::kPackageNames[p]);
  }

  const nlohmann::json& messages = reader.Object(json, "messages");
  texts.welcome = reader.Text(messages, "welcome");
  texts.bookIntro = reader.Text(messages, "bookintro");
  texts.download = reader.Text(messages, "download");

  const nlohmann::json& rate = reader.Object(json, "rate");
  auto lines = rate.find("lines");
  if (lines == rate.end() || !lines->is_array() || lines->empty()) {
    reader.Fail("rate.lines", "must be a non-empty array of strings");
  }
  for (const nlohmann::json& line : *lines) {
    if (!line.is_string()) reader.Fail("rate.lines", "must hold strings only");
    texts.rateLines.push_back(line.get<std::string>());
    // The lines do not go through Text, so they need this check of their own. An empty line is
    // refused too.
    reader.CheckText(texts.rateLines.back(), "rate.lines");
  }
  texts.rateTitle = reader.Text(rate, "title");

  texts.levelTextTemplate = reader.Text(json, "levelText");
  if (texts.levelTextTemplate.find("{scene}") == std::string::npos ||
      texts.levelTextTemplate.find("{level}") == std::string::npos) {
    reader.Fail("levelText", "must contain {scene} and {level}");
  }
  texts.digits = ReadDigits(reader, json);

  const nlohmann::json& scenes = reader.Object(json, "scenes");
  std::size_t kinds = 0;
  for (const auto& packageKinds : content::kPackageSceneKinds) {
    for (std::string_view kind : packageKinds) {
      // The kinds come from the game's own tables, not from the file, so a kind without a title
      // fails at this lookup.
      texts.sceneTitles.emplace(std::string(kind), reader.Text(scenes, kind));
      ++kinds;
    }
  }
  // The kinds in the tables have all been found by now, so a larger object must hold names that
  // the tables lack.
  if (scenes.size() != kinds) reader.Fail("scenes", "names a scene kind that does not exist");
  return texts;
}

std::string LanguageTexts::LevelText(int package, int level) const {
  const std::string_view kind = content::SceneKindForLevel(package, level);
  const auto title = sceneTitles.find(kind);
  // FromJson stores a title for each kind in the tables, so a miss points to a programming error
  // and not to bad input; hence the different exception type.
  if (title == sceneTitles.end()) {
    throw std::logic_error("no title for scene kind " + std::string(kind));
  }
  std::string number;
  // Level 12 becomes digits[1] followed by digits[2]. The level must not be negative, as a minus
  // sign has no slot in the array.
  for (char digit : std::to_string(level)) number += digits[digit - '0'];
  // The scene is filled in first and the number second. "{scene} {level}" with the title "Forest"
  // and level 12 gives "Forest 12".
  return ReplaceAll(ReplaceAll(levelTextTemplate, "{scene}", title->second), "{level}", number);
}

}  // namespace glimmer::textgen
