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
// - decimal digits are written in the digits the language reads (see Digits).
// Hebrew has no joining and is only reordered; its points stay. Ill-formed UTF-8 bytes become
// U+FFFD.
class RightToLeftShaper {
 public:
  // The digits a right-to-left language writes numbers in; the other two kinds of decimal digit
  // are turned into them.
  enum class Digits {
    Western,              // 0..9, as Hebrew does
    ArabicIndic,          // U+0660..U+0669, as Arabic does
    ExtendedArabicIndic,  // U+06F0..U+06F9 (Eastern Arabic-Indic), as Urdu and Persian do
  };

  static std::string Shape(std::string_view utf8, Digits digits = Digits::ExtendedArabicIndic);
  // One line without line breaks, already decoded.
  static std::u32string ShapeLine(std::u32string_view line, Digits digits = Digits::ExtendedArabicIndic);
};

}  // namespace glimmer
