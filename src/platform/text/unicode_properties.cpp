/*
 * Answers questions about single code points for text layout: script, marks and viramas come from
 * HarfBuzz's Unicode functions, while invisible characters, spaces and line-break rules come from
 * fixed ranges and tables kept here. TextRunSplitter groups code points with ContinuesCluster,
 * skips IsDefaultIgnorable ones when it looks for a face, and lets characters that fail
 * HasOwnScript inherit a neighbour's script. No call changes any state, so the order of calls does
 * not matter.
 */
#include "platform/text/unicode_properties.h"

#include <algorithm>
#include <array>

namespace glimmer {

namespace {

// The table belongs to HarfBuzz and must not be destroyed here; the local static fetches it once,
// on first use.
hb_unicode_funcs_t* Funcs() {
  static hb_unicode_funcs_t* const funcs = hb_unicode_funcs_get_default();
  return funcs;
}

bool InRange(char32_t cp, char32_t low, char32_t high) { return cp >= low && cp <= high; }

}  // namespace

hb_script_t UnicodeProperties::Script(char32_t cp) { return hb_unicode_script(Funcs(), cp); }

bool UnicodeProperties::HasOwnScript(hb_script_t script) {
  return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED &&
         script != HB_SCRIPT_UNKNOWN && script != HB_SCRIPT_INVALID;
}

std::string UnicodeProperties::ScriptTag(hb_script_t script) {
  // hb_tag_to_string writes four characters and no terminator, so the string is built with an
  // explicit length of 4.
  char tag[5] = {0, 0, 0, 0, 0};
  hb_tag_to_string(hb_script_to_iso15924_tag(script), tag);
  return std::string(tag, 4);
}

bool UnicodeProperties::IsMark(char32_t cp) {
  const hb_unicode_general_category_t category = hb_unicode_general_category(Funcs(), cp);
  return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

bool UnicodeProperties::IsVirama(char32_t cp) {
  return hb_unicode_combining_class(Funcs(), cp) == HB_UNICODE_COMBINING_CLASS_VIRAMA;
}

// The splitter skips these before it asks a face for coverage; without that, a joiner or variation
// selector missing from a font would push its whole cluster to another face.
bool UnicodeProperties::IsDefaultIgnorable(char32_t cp) {
  return cp == 0x00AD || cp == 0x034F || cp == 0x061C || InRange(cp, 0x115F, 0x1160) ||
         InRange(cp, 0x17B4, 0x17B5) || InRange(cp, 0x180B, 0x180F) ||
         InRange(cp, 0x200B, 0x200F) || InRange(cp, 0x202A, 0x202E) ||
         InRange(cp, 0x2060, 0x206F) || cp == 0x3164 || InRange(cp, 0xFE00, 0xFE0F) ||
         cp == 0xFEFF || cp == 0xFFA0 || InRange(cp, 0xFFF0, 0xFFF8) ||
         InRange(cp, 0x1BCA0, 0x1BCA3) || InRange(cp, 0x1D173, 0x1D17A) ||
         InRange(cp, 0xE0000, 0xE0FFF);
}

// Looks only one code point back, so a long cluster holds together link by link. In U+0995 U+09CD
// U+09B7 the virama joins as a mark, then U+09B7 joins because the virama is before it and both
// are Bengali.
bool UnicodeProperties::ContinuesCluster(char32_t previous, char32_t cp) {
  if (IsMark(cp)) return true;
  // The joiners U+200C and U+200D are format characters, not marks, so IsMark does not catch them.
  if (cp == 0x200C || cp == 0x200D || InRange(cp, 0xFE00, 0xFE0F) ||
      InRange(cp, 0xE0100, 0xE01EF)) {
    return true;
  }
  // Whatever follows a zero width joiner stays with it, which keeps joined emoji in one cluster
  // and so in one face. U+200C has no such effect on the next character.
  if (previous == 0x200D) return true;
  // A virama joins the following consonant into a conjunct (ক্ষ, न्द).
  if (IsVirama(previous) && !IsBreakingSpace(cp) && Script(cp) == Script(previous)) return true;
  return false;
}

bool UnicodeProperties::IsBreakingSpace(char32_t cp) {
  // The ranges step around U+2007, a no-break space; U+00A0 and U+202F are left out for the same
  // reason.
  return cp == U' ' || cp == U'\t' || cp == 0x1680 || InRange(cp, 0x2000, 0x2006) ||
         InRange(cp, 0x2008, 0x200A) || cp == 0x205F || cp == 0x3000;
}

bool UnicodeProperties::IsIdeographic(char32_t cp) {
  return InRange(cp, 0x2E80, 0x2FFF) ||  // radicals, ideographic description
         InRange(cp, 0x3001, 0x303F) ||  // CJK symbols and punctuation (not U+3000, a space)
         InRange(cp, 0x3040, 0x30FF) ||  // hiragana, katakana
         InRange(cp, 0x3100, 0x312F) ||  // bopomofo
         InRange(cp, 0x31F0, 0x31FF) ||  // katakana extensions
         InRange(cp, 0x3400, 0x4DBF) ||  // extension A
         InRange(cp, 0x4E00, 0x9FFF) ||  // unified ideographs
         InRange(cp, 0xF900, 0xFAFF) ||  // compatibility ideographs
         InRange(cp, 0xFF01, 0xFF60) ||  // full-width forms
         InRange(cp, 0x20000, 0x3FFFF);  // supplementary ideographic planes
}

bool UnicodeProperties::IsThai(char32_t cp) { return InRange(cp, 0x0E00, 0x0E7F); }

bool UnicodeProperties::IsProhibitedAtLineStart(char32_t cp) {
  // The size has to equal the number of entries: a larger one would fill the rest with zeros and
  // make U+0000 match.
  static constexpr std::array<char32_t, 44> kClosing = {
      U'!',   U')',   U',',   U'.',   U':',   U';',   U'?',   U']',   U'}',   0x00BB, 0x2019,
      0x201D, 0x2026, 0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015,
      0x3017, 0x3019, 0x301F, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085,
      0x3087, 0x308E, 0x30FC, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D};
  if (std::find(kClosing.begin(), kClosing.end(), cp) != kClosing.end()) return true;
  // Small katakana.
  return cp == 0x30A1 || cp == 0x30A3 || cp == 0x30A5 || cp == 0x30A7 || cp == 0x30A9 ||
         cp == 0x30C3 || cp == 0x30E3 || cp == 0x30E5 || cp == 0x30E7 || cp == 0x30EE ||
         cp == 0x30F5 || cp == 0x30F6;
}

bool UnicodeProperties::IsProhibitedAtLineEnd(char32_t cp) {
  static constexpr std::array<char32_t, 16> kOpening = {
      U'(',   U'[',   U'{',   0x00AB, 0x2018, 0x201C, 0x3008, 0x300A,
      0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0xFF08, 0xFF3B};
  return std::find(kOpening.begin(), kOpening.end(), cp) != kOpening.end();
}

}  // namespace glimmer
