/*
 * Turns scene records into semicolon-separated text and back, and answers whether a point lies in
 * water. Parse splits the text into lines and fields, sorts each line into the record of its level
 * and reports damaged lines by number while carrying on with the rest. Format writes the same line
 * kinds for one level, so a change to a line's fields has to be made in both.
 */
#include "scene_record.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace glimmer::content {
namespace {

// Keeps empty fields, so text ending in a separator gives a last empty one; Parse skips the empty
// line this leaves after the final line feed. The views point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    fields.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

// The whole field must be used up, so "12x" fails. The finite test is needed because from_chars
// also accepts "inf" and "nan".
bool Number(std::string_view field, double* value) {
  const auto result = std::from_chars(field.data(), field.data() + field.size(), *value);
  return result.ec == std::errc() && result.ptr == field.data() + field.size() &&
         std::isfinite(*value);
}

bool Integer(std::string_view field, int* value) {
  const auto result = std::from_chars(field.data(), field.data() + field.size(), *value);
  return result.ec == std::errc() && result.ptr == field.data() + field.size();
}

// A "-" is a valid value meaning absent, so it succeeds with an empty point; false is kept for
// damaged fields.
bool ParsePoint(std::string_view field, std::optional<SceneRecord::Point>* point) {
  if (field == "-") {
    point->reset();
    return true;
  }
  const auto parts = Split(field, ',');
  SceneRecord::Point parsed;
  if (parts.size() != 2 || !Number(parts[0], &parsed.x) || !Number(parts[1], &parsed.y)) return false;
  *point = parsed;
  return true;
}

bool ParseSpan(std::string_view field, std::optional<SceneRecord::Span>* span) {
  if (field == "-") {
    span->reset();
    return true;
  }
  const auto parts = Split(field, ',');
  SceneRecord::Span parsed;
  if (parts.size() != 3 || !Number(parts[0], &parsed.x0) || !Number(parts[1], &parsed.x1) ||
      !Number(parts[2], &parsed.y)) {
    return false;
  }
  *span = parsed;
  return true;
}

// One decimal is kept, so 12.34 is written as 12.3 and reads back as that.
std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string FormatPoint(const std::optional<SceneRecord::Point>& point) {
  return point ? Decimal(point->x) + "," + Decimal(point->y) : "-";
}

std::string FormatSpan(const std::optional<SceneRecord::Span>& span) {
  return span ? Decimal(span->x0) + "," + Decimal(span->x1) + "," + Decimal(span->y) : "-";
}

}  // namespace

// A pond's edge counts as water. With centre (240, 230) and radii 150 and 26, (330, 230) gives
// 0.36 and is inside, while (390, 243) gives 1 + 0.25 and is outside. The radii are divisors and
// must not be zero; Parse accepts only positive ones. A sea ignores x and spans the full width.
bool SceneRecord::InWater(Point point) const {
  for (const Pond& pond : ponds) {
    const double dx = (point.x - pond.cx) / pond.rx;
    const double dy = (point.y - pond.cy) / pond.ry;
    if (dx * dx + dy * dy <= 1.0) return true;
  }
  for (const auto& [y0, y1] : seas) {
    if (point.y >= y0 && point.y <= y1) return true;
  }
  return false;
}

// Shapes and rests are written unescaped, so they must not contain a semicolon or a line feed.
std::string SceneRecord::Format(int level) const {
  const std::string l = std::to_string(level) + ";";
  std::string text = l + "ground;" + Decimal(groundY) + "\n";
  for (const Pond& pond : ponds) {
    text += l + "pond;" + Decimal(pond.cx) + ";" + Decimal(pond.cy) + ";" + Decimal(pond.rx) + ";" +
            Decimal(pond.ry) + "\n";
  }
  for (const auto& [y0, y1] : seas) text += l + "sea;" + Decimal(y0) + ";" + Decimal(y1) + "\n";
  for (const Item& item : items) {
    text += l + "item;" + std::to_string(item.id) + ";" + item.shape + ";" + item.rest + ";" +
            std::to_string(item.holder) + ";" + FormatPoint(item.before) + ";" +
            FormatPoint(item.after) + "\n";
  }
  for (const auto& [id, top] : tops) {
    text += l + "top;" + std::to_string(id) + ";" + FormatSpan(top.before) + ";" +
            FormatSpan(top.after) + "\n";
  }
  return text;
}

SceneRecordFile SceneRecordFile::Parse(std::string_view text, std::vector<std::string>* problems) {
  SceneRecordFile file;
  int lineNumber = 0;
  for (std::string_view line : Split(text, '\n')) {
    ++lineNumber;
    if (line.empty()) continue;
    const auto f = Split(line, ';');
    int level = 0;
    bool ok = f.size() >= 3 && Integer(f[0], &level);
    if (ok) {
      // Creates the level's record on its first line, whatever order the levels come in.
      SceneRecord& record = file.levels_[level];
      const std::string_view kind = f[1];
      if (kind == "ground" && f.size() == 3) {
        ok = Number(f[2], &record.groundY);
      } else if (kind == "pond" && f.size() == 6) {
        SceneRecord::Pond pond{};
        ok = Number(f[2], &pond.cx) && Number(f[3], &pond.cy) && Number(f[4], &pond.rx) &&
             Number(f[5], &pond.ry) && pond.rx > 0 && pond.ry > 0;
        if (ok) record.ponds.push_back(pond);
      } else if (kind == "sea" && f.size() == 4) {
        double y0 = 0, y1 = 0;
        ok = Number(f[2], &y0) && Number(f[3], &y1);
        if (ok) record.seas.emplace_back(y0, y1);
      } else if (kind == "item" && f.size() == 8) {
        SceneRecord::Item item;
        item.shape = std::string(f[3]);
        item.rest = std::string(f[4]);
        ok = Integer(f[2], &item.id) && Integer(f[5], &item.holder) &&
             ParsePoint(f[6], &item.before) && ParsePoint(f[7], &item.after);
        // Stored only after each field has parsed, so a damaged line adds no half-filled item.
        if (ok) record.items.push_back(std::move(item));
      } else if (kind == "top" && f.size() == 5) {
        int id = 0;
        SceneRecord::Top top;
        ok = Integer(f[2], &id) && ParseSpan(f[3], &top.before) && ParseSpan(f[4], &top.after);
        // A later line for the same object replaces the earlier one.
        if (ok) record.tops[id] = top;
      } else {
        ok = false;
      }
    }
    if (!ok) problems->push_back("scene record line " + std::to_string(lineNumber) + " is damaged");
  }
  return file;
}

// The pointer leads into this object's own map, so it must not outlive it.
const SceneRecord* SceneRecordFile::Of(int level) const {
  const auto found = levels_.find(level);
  return found == levels_.end() ? nullptr : &found->second;
}

}  // namespace glimmer::content
