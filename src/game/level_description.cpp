/*
 * Turns level text into checked rectangles. Text is cut into lines and a line into fields, and the
 * numeric fields are then parsed and tested against the picture's frame. Failure is reported
 * through an empty optional, so a returned DifferenceLine can be used for copying pixels without
 * another range test. The functions keep no state between calls.
 */
#include "game/level_description.h"

#include <cctype>
#include <limits>

namespace glimmer {

// A closing carriage return yields one more, empty piece: "a\rb\r" gives "a", "b" and "". Empty
// text gives one empty piece.
std::vector<std::string> LevelDescription::SplitLines(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t cr = text.find('\r', start);
    if (cr == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, cr - start));
    start = cr + 1;
  }
}

std::vector<std::string> LevelDescription::SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t semicolon = line.find(';', start);
    if (semicolon == std::string_view::npos) {
      fields.emplace_back(line.substr(start));
      return fields;
    }
    fields.emplace_back(line.substr(start, semicolon - start));
    start = semicolon + 1;
  }
}

// Blanks are trimmed only at the ends, so " -12 " gives -12 while "- 12" and "1 2" are refused.
std::optional<std::int32_t> LevelDescription::ParseInt(std::string_view field) {
  auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  std::size_t begin = 0, end = field.size();
  while (begin < end && isBlank(field[begin])) ++begin;
  while (end > begin && isBlank(field[end - 1])) --end;
  if (begin == end) return std::nullopt;
  bool negative = false;
  if (field[begin] == '+' || field[begin] == '-') {
    negative = field[begin] == '-';
    ++begin;
  }
  if (begin == end) return std::nullopt;
  std::int64_t value = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const char c = field[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Checking after each digit keeps the 64-bit value from overflowing on long input. The limit
    // is one above the largest positive number so that -2147483648 can pass; the check after the
    // sign is applied refuses +2147483648.
    if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

std::optional<DifferenceLine> LevelDescription::ParseLine(std::string_view line, std::string* error) {
  const std::vector<std::string> fields = SplitFields(line);
  // Fields beyond the sixth are ignored.
  if (fields.size() < 6) {
    if (error) *error = "a difference line needs six fields: \"" + std::string(line) + "\"";
    return std::nullopt;
  }
  DifferenceLine parsed;
  parsed.level = fields[0];
  int* targets[4] = {&parsed.x, &parsed.y, &parsed.w, &parsed.h};
  for (int i = 0; i < 4; ++i) {
    // The second field is skipped, so i = 0 reads index 2, which the message calls field 3.
    const auto value = ParseInt(fields[2 + i]);
    if (!value) {
      if (error) *error = "field " + std::to_string(3 + i) + " is not a number: \"" + fields[2 + i] + "\"";
      return std::nullopt;
    }
    *targets[i] = *value;
  }
  // The rectangle must lie in the original picture's rows of the double picture (its patch then
  // lies 350 rows lower, in the changed picture); anything else would reach outside the pictures.
  const std::int64_t x = parsed.x, y = parsed.y, w = parsed.w, h = parsed.h;
  // The sums are made in 64 bits, because x = 2147483647 with w = 1 would overflow an int and
  // could slip past the limit.
  if (x < 0 || w < 1 || x + w > kDoubleWidth || y < kOriginalTop || h < 1 || y + h > kOriginalTop + kOriginalHeight) {
    if (error) {
      *error = "the rectangle " + std::to_string(x) + ";" + std::to_string(y) + ";" + std::to_string(w) + ";" +
               std::to_string(h) + " lies outside the original picture (columns 0 to 479, rows 25 to 374)";
    }
    return std::nullopt;
  }
  return parsed;
}

}  // namespace glimmer
