#include "platform/text/right_to_left_shaper.h"

#include <fribidi/fribidi.h>

#include <vector>

#include "platform/text/utf8.h"

namespace glimmer {

namespace {

bool InArabicBlocks(char32_t cp) {
  return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) ||
         (cp >= 0x0870 && cp <= 0x08FF) || (cp >= 0xFB50 && cp <= 0xFDFF) ||
         (cp >= 0xFE70 && cp <= 0xFEFF);
}

// Harakat, Quranic annotation signs and the like: every non-spacing mark of the Arabic blocks,
// plus the spacing and medial harakat forms of U+FE70..U+FE7F (U+FE73 is a letter-like tail).
bool IsArabicMark(char32_t cp) {
  if (cp >= 0xFE70 && cp <= 0xFE7F) return cp != 0xFE73;
  return InArabicBlocks(cp) && fribidi_get_bidi_type(cp) == FRIBIDI_TYPE_NSM;
}

// The digit's value if `cp` is a Western, Arabic-Indic or Extended Arabic-Indic digit, else -1.
int DigitValue(char32_t cp) {
  for (const char32_t zero : {U'0', char32_t{0x0660}, char32_t{0x06F0}}) {
    if (cp >= zero && cp <= zero + 9) return static_cast<int>(cp - zero);
  }
  return -1;
}

char32_t WrittenDigit(char32_t cp, RightToLeftShaper::Digits digits) {
  const int value = DigitValue(cp);
  if (value < 0) return cp;
  switch (digits) {
    case RightToLeftShaper::Digits::Western: return U'0' + value;
    case RightToLeftShaper::Digits::ArabicIndic: return 0x0660 + value;
    case RightToLeftShaper::Digits::ExtendedArabicIndic: return 0x06F0 + value;
  }
  return cp;
}

bool IsLineBreak(char32_t cp) { return cp == U'\r' || cp == U'\n'; }

}  // namespace

std::u32string RightToLeftShaper::ShapeLine(std::u32string_view line, Digits digits, Letters letters) {
  std::vector<FriBidiChar> text;
  text.reserve(line.size());
  for (char32_t cp : line) {
    if (IsArabicMark(cp)) continue;
    text.push_back(WrittenDigit(cp, digits));
  }
  const auto length = static_cast<FriBidiStrIndex>(text.size());
  if (length == 0) return {};

  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  std::vector<FriBidiLevel> levels(text.size());
  std::vector<FriBidiArabicProp> joining(text.size());
  fribidi_get_bidi_types(text.data(), length, types.data());
  fribidi_get_bracket_types(text.data(), length, types.data(), brackets.data());
  FriBidiParType baseDirection = FRIBIDI_PAR_RTL;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &baseDirection,
                                          levels.data()) == 0) {
    // FriBidi only fails on allocation; the logical text is the best that can be shown.
    return std::u32string(text.begin(), text.end());
  }

  // Joining is decided in logical order, before the line is reordered.
  FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT;
  if (letters == Letters::PresentationForms) {
    fribidi_get_joining_types(text.data(), length, joining.data());
    fribidi_join_arabic(types.data(), length, levels.data(), joining.data());
    flags |= FRIBIDI_FLAGS_ARABIC;
  }
  // Brackets are mirrored either way.
  fribidi_shape(flags, levels.data(), length, joining.data(), text.data());
  if (fribidi_reorder_line(flags, types.data(), length, 0, baseDirection, levels.data(),
                           text.data(), nullptr) == 0) {
    return std::u32string(text.begin(), text.end());
  }

  std::u32string visual;
  visual.reserve(text.size());
  for (FriBidiChar cp : text) {
    // A lam-alef ligature leaves a fill character where its alef was.
    if (cp == FRIBIDI_CHAR_FILL) continue;
    visual.push_back(cp);
  }
  return visual;
}

std::u32string RightToLeftShaper::ReadingOrder(std::u32string_view displayed) {
  std::u32string reading;
  reading.reserve(displayed.size());
  std::size_t end = displayed.size();
  while (end > 0) {
    // The cluster ending at `end`: a base and the marks that follow it on display.
    std::size_t begin = end - 1;
    while (begin > 0 && fribidi_get_bidi_type(displayed[begin]) == FRIBIDI_TYPE_NSM) --begin;
    for (std::size_t i = begin; i < end; ++i) {
      FriBidiChar mirrored = displayed[i];
      fribidi_get_mirror_char(displayed[i], &mirrored);
      reading.push_back(mirrored);
    }
    end = begin;
  }
  return reading;
}

bool RightToLeftShaper::HasLettersToJoin(std::u32string_view text) {
  for (char32_t cp : text) {
    const FriBidiJoiningType joining = fribidi_get_joining_type(cp);
    if (FRIBIDI_JOINS_RIGHT(joining) || FRIBIDI_JOINS_LEFT(joining)) return true;
  }
  return false;
}

std::string RightToLeftShaper::Shape(std::string_view utf8, Digits digits, Letters letters) {
  const std::u32string text = Utf8::Decode(utf8);
  std::u32string out;
  out.reserve(text.size());
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = start;
    while (end < text.size() && !IsLineBreak(text[end])) ++end;
    out += ShapeLine(std::u32string_view(text).substr(start, end - start), digits, letters);
    if (end >= text.size()) break;
    out.push_back(text[end]);
    if (text[end] == U'\r' && end + 1 < text.size() && text[end + 1] == U'\n') {
      out.push_back(U'\n');
      ++end;
    }
    start = end + 1;
  }
  return Utf8::Encode(out);
}

}  // namespace glimmer
