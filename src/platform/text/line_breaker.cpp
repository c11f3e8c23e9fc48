#include "platform/text/line_breaker.h"

#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/core/log.h"
#include "platform/text/unicode_properties.h"

namespace glimmer {

namespace {

// libthai's word breaker with its default dictionary, made once; it is not safe to share
// between threads, so calls take the lock.
class ThaiWordBreaker {
 public:
  static ThaiWordBreaker& Instance() {
    static ThaiWordBreaker breaker;
    return breaker;
  }
  ThaiWordBreaker(const ThaiWordBreaker&) = delete;
  ThaiWordBreaker& operator=(const ThaiWordBreaker&) = delete;

  bool Available() const { return breaker_ != nullptr; }

  // Word boundaries inside a run of Thai text, as offsets from its start (never 0 or its size).
  std::vector<std::size_t> Boundaries(std::u32string_view run) {
    std::vector<std::size_t> boundaries;
    if (!breaker_ || run.size() < 2) return boundaries;
    std::wstring wide(run.begin(), run.end());
    std::vector<int> positions(run.size());
    int count = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      count = th_brk_wc_find_breaks(breaker_, reinterpret_cast<const thwchar_t*>(wide.c_str()), positions.data(),
                                    positions.size());
    }
    for (int k = 0; k < count; ++k) {
      const int at = positions[static_cast<std::size_t>(k)];
      if (at > 0 && static_cast<std::size_t>(at) < run.size()) boundaries.push_back(static_cast<std::size_t>(at));
    }
    return boundaries;
  }

 private:
  ThaiWordBreaker() : breaker_(th_brk_new(nullptr)) {
    if (!breaker_) Log::Warning("the Thai word dictionary is missing: Thai lines break between clusters");
  }
  ~ThaiWordBreaker() {
    if (breaker_) th_brk_delete(breaker_);
  }

  ThBrk* breaker_;
  std::mutex mutex_;
};

// Positions i inside Thai runs of `text` where a word ends, that is a line may break between
// text[i - 1] and text[i]. Empty when the dictionary is not there.
std::vector<std::size_t> ThaiWordBoundaries(std::u32string_view text) {
  std::vector<std::size_t> boundaries;
  ThaiWordBreaker& breaker = ThaiWordBreaker::Instance();
  if (!breaker.Available()) return boundaries;
  for (std::size_t i = 0; i < text.size();) {
    if (!UnicodeProperties::IsThai(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && UnicodeProperties::IsThai(text[end])) ++end;
    for (std::size_t at : breaker.Boundaries(text.substr(i, end - i))) boundaries.push_back(i + at);
    i = end;
  }
  return boundaries;
}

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
  const bool hasThai = std::any_of(text.begin(), text.end(), UnicodeProperties::IsThai);
  const bool thaiDictionary = hasThai && ThaiWordBreaker::Instance().Available();
  const std::vector<std::size_t> thaiWords = thaiDictionary ? ThaiWordBoundaries(text) : std::vector<std::size_t>{};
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
      bool mayBreak = false;
      if (thaiDictionary && UnicodeProperties::IsThai(previous) && UnicodeProperties::IsThai(cp)) {
        mayBreak = !UnicodeProperties::ContinuesCluster(previous, cp) &&
                   std::binary_search(thaiWords.begin(), thaiWords.end(), i);
      } else {
        mayBreak = MayBreakBetween(previous, cp);
      }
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
