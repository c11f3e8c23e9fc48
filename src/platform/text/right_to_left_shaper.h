#pragma once

#include <string>
#include <string_view>

namespace glimmer {

// The engine's right-to-left mode for Arabic-script and Hebrew text, on GNU FriBidi.
//
// Shape() returns the text ready to be drawn left to right as it stands:
// - Arabic-script letters are joined into their connected presentation forms (with the
//   lam-alef ligatures), since the renderer draws the result glyph by glyph;
// - each line (breaks "\r\n", "\n", "\r" are kept as they are) is put in visual order with a
//   right-to-left base direction, mirrored brackets included;
// - Arabic vowel marks and the other Arabic combining marks are left out;
// - ASCII digits and Arabic-Indic digits become Eastern Arabic-Indic digits U+06F0..U+06F9.
// Hebrew has no joining and is only reordered; its points stay. Ill-formed UTF-8 bytes become
// U+FFFD.
class RightToLeftShaper {
 public:
  static std::string Shape(std::string_view utf8);
  // One line without line breaks, already decoded.
  static std::u32string ShapeLine(std::u32string_view line);
};

}  // namespace glimmer
