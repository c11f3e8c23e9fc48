#pragma once

#include <string>
#include <string_view>

#include "platform/device/device_language.h"
#include "platform/text/right_to_left_shaper.h"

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
  // The digits the right-to-left shaper writes for a language: Hebrew reads Western digits,
  // Arabic the Arabic-Indic ones, Urdu the Eastern (Extended) Arabic-Indic ones. The languages
  // written left to right are never shaped; they get Western.
  static RightToLeftShaper::Digits RightToLeftDigits(int selected);
  // Urdu's letters are left for its Nastaliq face to join; Arabic keeps the joined presentation
  // forms, which the field's Naskh face draws, the style Arabic readers expect.
  static RightToLeftShaper::Letters RightToLeftLetters(int selected);
  // `text` in display order for a right-to-left language, with its digits; unchanged otherwise.
  static std::string ShapeForLanguage(std::string_view text, int selected);
};

}  // namespace glimmer
