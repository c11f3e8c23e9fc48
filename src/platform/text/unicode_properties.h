#pragma once

#include <hb.h>

#include <string>

namespace glimmer {

// The few Unicode properties text layout needs, from HarfBuzz's character database where it
// has them.
class UnicodeProperties {
 public:
  static hb_script_t Script(char32_t cp);
  // Common, Inherited and Unknown: characters that take the script of their neighbours.
  static bool HasOwnScript(hb_script_t script);
  // The four-letter tag SDL_ttf and HarfBuzz take ("Latn", "Beng", "Zyyy").
  static std::string ScriptTag(hb_script_t script);

  // Non-spacing, spacing and enclosing marks.
  static bool IsMark(char32_t cp);
  static bool IsVirama(char32_t cp);
  // Invisible format characters (joiners, variation selectors, directional marks...): they are
  // drawn by no face, so coverage ignores them.
  static bool IsDefaultIgnorable(char32_t cp);
  // Whether `cp` belongs to the same grapheme cluster as the code point `previous` before it
  // (marks and joiners stay with their base, an Indic consonant after a virama stays in its
  // conjunct).
  static bool ContinuesCluster(char32_t previous, char32_t cp);

  // Spaces a line may break at (not the no-break spaces).
  static bool IsBreakingSpace(char32_t cp);
  // Han, kana and their punctuation: lines may break between any two of them.
  static bool IsIdeographic(char32_t cp);
  static bool IsThai(char32_t cp);
  // Closing punctuation and small kana must not start a line; opening brackets must not end one.
  static bool IsProhibitedAtLineStart(char32_t cp);
  static bool IsProhibitedAtLineEnd(char32_t cp);
};

}  // namespace glimmer
