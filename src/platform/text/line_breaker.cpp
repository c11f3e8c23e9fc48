#include "platform/text/line_breaker.h"

#include "platform/text/unicode_properties.h"

namespace glimmer {

namespace {

constexpr char32_t kZeroWidthSpace = 0x200B;

bool IsThaiLeadingVowel(char32_t cp) { return cp >= 0x0E40 && cp <= 0x0E44; }

// Sara a, sara aa, sara am, lakkhangyao and mai yamok follow the consonant they belong to.
bool IsThaiFollowing(char32_t cp) {
  return cp == 0x0E30 || cp == 0x0E32 || cp == 0x0E33 || cp == 0x0E45 || cp == 0x0E46;
}

bool MayBreakBetween(char32_t previous, char32_t next) {
  if (UnicodeProperties::ContinuesCluster(previous, next)) return false;
  if (UnicodeProperties::IsThai(previous) && UnicodeProperties::IsThai(next)) {
    return !IsThaiLeadingVowel(previous) && !IsThaiFollowing(next) && next != 0x0E2F;
  }
  if (UnicodeProperties::IsIdeographic(previous) || UnicodeProperties::IsIdeographic(next)) {
    return !UnicodeProperties::IsProhibitedAtLineStart(next) &&
           !UnicodeProperties::IsProhibitedAtLineEnd(previous);
  }
  return false;
}

}  // namespace

std::vector<BreakOpportunity> LineBreaker::Opportunities(std::u32string_view text) {
  std::vector<BreakOpportunity> breaks;
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const char32_t cp = text[i];
    if (UnicodeProperties::IsBreakingSpace(cp) || cp == kZeroWidthSpace) {
      std::size_t end = i + 1;
      while (end < size &&
             (UnicodeProperties::IsBreakingSpace(text[end]) || text[end] == kZeroWidthSpace)) {
        ++end;
      }
      // Leading and trailing spaces belong to the paragraph, not to a break.
      if (i > 0 && end < size) breaks.push_back({i, end});
      i = end;
      continue;
    }
    if (i > 0 && !UnicodeProperties::IsBreakingSpace(text[i - 1]) &&
        text[i - 1] != kZeroWidthSpace) {
      const char32_t previous = text[i - 1];
      bool mayBreak = MayBreakBetween(previous, cp);
      // After a hyphen inside a word ("well-known").
      if (!mayBreak && previous == U'-' && i >= 2 &&
          !UnicodeProperties::IsBreakingSpace(text[i - 2]) && text[i - 2] != U'-' &&
          !(cp >= U'0' && cp <= U'9') && cp != U'-') {
        mayBreak = true;
      }
      if (mayBreak) breaks.push_back({i, i});
    }
    ++i;
  }
  return breaks;
}

std::vector<std::size_t> LineBreaker::ClusterBoundaries(std::u32string_view text, std::size_t begin,
                                                        std::size_t end) {
  std::vector<std::size_t> boundaries;
  for (std::size_t i = begin + 1; i < end && i < text.size(); ++i) {
    if (!UnicodeProperties::ContinuesCluster(text[i - 1], text[i])) boundaries.push_back(i);
  }
  return boundaries;
}

}  // namespace glimmer
