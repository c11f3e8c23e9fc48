#pragma once

#include <string>
#include <string_view>

namespace glimmer {

// The engine's right-to-left mode for Arabic-script and Hebrew text, on GNU FriBidi.
//
// Shape() returns the text ready to be drawn left to right as it stands:
// - Arabic-script letters are joined into their connected presentation forms (with the
//   lam-alef ligatures), or left as written for the text engine to join (see Letters);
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

  // How Arabic-script letters are handed on.
  enum class Letters {
    // Joined here into their presentation forms, which a face that has them draws glyph by glyph.
    PresentationForms,
    // Left as written, in display order: the text engine joins each right-to-left stretch with
    // the face's own shaping. Nastaliq joins letters by their context in ways presentation
    // forms cannot express, and its face has none of them.
    AsWritten,
  };

  static std::string Shape(std::string_view utf8, Digits digits = Digits::ExtendedArabicIndic,
                           Letters letters = Letters::PresentationForms);
  // A right-to-left stretch of a shaped line (display order) back in reading order, for a
  // shaper that lays it out right to left itself: its characters reversed, each combining mark
  // kept after its base, and mirrored brackets turned back, since such a shaper mirrors them.
  static std::u32string ReadingOrder(std::u32string_view displayed);
  // Whether the text holds letters that join their neighbours (left as written, not yet joined).
  static bool HasLettersToJoin(std::u32string_view text);
  // One line without line breaks, already decoded.
  static std::u32string ShapeLine(std::u32string_view line, Digits digits = Digits::ExtendedArabicIndic,
                                  Letters letters = Letters::PresentationForms);
};

}  // namespace glimmer
