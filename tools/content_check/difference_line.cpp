/*
 * Converts one description line between its text form and a DifferenceLine, and tests two
 * rectangles for shared pixels. Parse splits the text at semicolons and checks the field count
 * before it converts anything, then sends five fields through ParseDecimal and keeps the second as
 * text. Format writes the fields in the order Parse expects.
 */
#include "difference_line.h"

#include <charconv>
#include <vector>

namespace glimmer::content {
namespace {

bool ParseDecimal(std::string_view field, int* value) {
  // At most six digits means at most 999999, so the value fits an int and sums such as x + w
  // cannot overflow.
  if (field.empty() || field.size() > 6) return false;
  // A single "0" passes, "07" does not.
  if (field.size() > 1 && field[0] == '0') return false;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
  }
  const auto result = std::from_chars(field.data(), field.data() + field.size(), *value);
  return result.ec == std::errc() && result.ptr == field.data() + field.size();
}

}  // namespace

std::string DifferenceLine::Format() const {
  return std::to_string(level) + ";" + note + ";" + std::to_string(x) + ";" + std::to_string(y) +
         ";" + std::to_string(w) + ";" + std::to_string(h);
}

std::optional<DifferenceLine> DifferenceLine::Parse(std::string_view line, std::string* error) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(';', start);
    // The last field runs to the end of the line, so a trailing semicolon adds an empty field:
    // "1;a;2;3;4;5;" has seven.
    fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (fields.size() != 6) {
    *error = "expected 6 fields, found " + std::to_string(fields.size());
    return std::nullopt;
  }
  for (char c : line) {
    if (c == '\r' || c == '\n') {
      *error = "line break inside a line";
      return std::nullopt;
    }
  }
  DifferenceLine parsed;
  parsed.note = std::string(fields[1]);
  int* targets[] = {&parsed.level, &parsed.x, &parsed.y, &parsed.w, &parsed.h};
  // Index 1, the note, is skipped. Messages count from 1, so index 2 is reported as field 3.
  const int fieldNumbers[] = {0, 2, 3, 4, 5};
  for (int i = 0; i < 5; ++i) {
    if (!ParseDecimal(fields[fieldNumbers[i]], targets[i])) {
      *error = "field " + std::to_string(fieldNumbers[i] + 1) + " is not a plain integer: '" +
               std::string(fields[fieldNumbers[i]]) + "'";
      return std::nullopt;
    }
  }
  return parsed;
}

bool RectanglesOverlap(const DifferenceLine& a, const DifferenceLine& b) {
  // Right and bottom edges are exclusive: x = 10, w = 5 only touches a rectangle at x = 15.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace glimmer::content
