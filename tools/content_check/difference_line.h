#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glimmer::content {

// One line of a level description: "level;note;x;y;w;h", the rectangle in pixels of the double
// picture from its left and top edges.
struct DifferenceLine {
  int level = 0;
  std::string note;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  std::string Format() const;
  // Fields 1 and 3 to 6 must be plain decimal integers (no sign, no leading zero), the note
  // must not contain ';'. Returns nullopt and fills `error` otherwise.
  static std::optional<DifferenceLine> Parse(std::string_view line, std::string* error);
};

// Rectangles of one level's differences overlap when they share at least one pixel.
bool RectanglesOverlap(const DifferenceLine& a, const DifferenceLine& b);

}  // namespace glimmer::content
