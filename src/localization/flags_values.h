#pragma once

#include <string>
#include <string_view>

#include "platform/device/device_language.h"

namespace glimmer {

// The two tables from a selected language (0 to 35) to its country code and from a device
// language to a flag number.
class FlagsValues {
 public:
  static constexpr int kLanguageCount = 36;

  // "uk" for any value outside 1 to 35.
  static std::string SelectedLanguageToCountryCode(int selected);
  // Flag number (selected language + 1); 1 for a device language without an entry.
  static int SystemLanguageToSelectedLanguage(SystemLanguage systemLanguage);
  // The language's name in English ("Arabic", "English (US)"), for logs and summaries; "" outside 0 to 35.
  static std::string_view EnglishName(int selected);
  // The font field of a language; "mPlus1p" above 35 or below 0.
  static std::string FontField(int selected);
  static bool IsRightToLeft(int selected) { return selected == 15 || selected == 29 || selected == 34; }
};

}  // namespace glimmer
