/*
 * Turns language names and locale strings into SystemLanguage values and back. Current prefers the
 * override and otherwise passes an environment locale to FromLocale, which cuts the string down to
 * a language code and looks it up in kCodes. Parse tries the names in kNames first and then falls
 * back on FromLocale. Matching ignores case because both sides are compared in lower case.
 */
#include "platform/device/device_language.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace glimmer {

namespace {

// Indexed by the enum's value, so the order must match SystemLanguage exactly. The size comes from
// Unknown, which therefore has to stay the last enumerator; a forgotten name would shift the later
// ones and leave an empty entry at the end.
constexpr std::array<std::string_view, static_cast<int>(SystemLanguage::Unknown) + 1> kNames = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech",
    "Danish", "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek",
    "Hebrew", "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian",
    "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian",
    "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese",
    "ChineseSimplified", "ChineseTraditional", "Unknown"};

// ISO 639 codes (and old aliases) to device languages.
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic}, {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech}, {"da", SystemLanguage::Danish}, {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English}, {"et", SystemLanguage::Estonian}, {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish}, {"fr", SystemLanguage::French}, {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek}, {"he", SystemLanguage::Hebrew}, {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian}, {"is", SystemLanguage::Icelandic}, {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian}, {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean}, {"lv", SystemLanguage::Latvian}, {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian}, {"nb", SystemLanguage::Norwegian}, {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish}, {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian}, {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian}, {"es", SystemLanguage::Spanish}, {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai}, {"tr", SystemLanguage::Turkish}, {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a plain char may hold for non-ASCII bytes.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::string_view DeviceLanguage::Name(SystemLanguage language) {
  const auto index = static_cast<std::size_t>(language);
  // A value outside the enum, negative ones included, becomes an index past the end and gives
  // "Unknown".
  return index < kNames.size() ? kNames[index] : "Unknown";
}

SystemLanguage DeviceLanguage::FromLocale(std::string_view locale) {
  // "pt_BR.UTF-8@euro" -> language "pt", region "br".
  const std::size_t cut = locale.find_first_of(".@");
  // Without a "." or "@", cut is npos and substr keeps the whole string; the same holds for sep
  // below.
  const std::string tag = Lower(locale.substr(0, cut));
  const std::size_t sep = tag.find_first_of("_-");
  const std::string language = tag.substr(0, sep);
  const std::string region = sep == std::string::npos ? "" : tag.substr(sep + 1);
  // Chinese is decided by region, so it has no entry in kCodes: "zh_TW" gives ChineseTraditional,
  // while "zh_CN" and a bare "zh" give ChineseSimplified.
  if (language == "zh") {
    if (region == "tw" || region == "hk" || region == "mo" || region == "hant") return SystemLanguage::ChineseTraditional;
    return SystemLanguage::ChineseSimplified;
  }
  for (const auto& [code, value] : kCodes) {
    if (language == code) return value;
  }
  return SystemLanguage::Unknown;
}

std::optional<SystemLanguage> DeviceLanguage::Parse(std::string_view nameOrLocale) {
  const std::string lower = Lower(nameOrLocale);
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // The position is the enum value: "german" matches entry 15, which is German. The text
    // "unknown" also matches and returns Unknown as a value, unlike unrecognized text, which ends
    // in nullopt.
    if (lower == Lower(kNames[i])) return static_cast<SystemLanguage>(i);
  }
  const SystemLanguage fromLocale = FromLocale(nameOrLocale);
  if (fromLocale != SystemLanguage::Unknown) return fromLocale;
  return std::nullopt;
}

SystemLanguage DeviceLanguage::Current() {
  if (override_) return *override_;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that is set and not empty decides, even if its language isn't recognized:
    // with LC_ALL=C and LANG=de_DE the result is Unknown.
    if (value && *value) {
      const std::string_view locale(value);
      // The rfind from position 0 is a prefix test, which catches forms such as "C.UTF-8".
      if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return SystemLanguage::Unknown;
      return FromLocale(locale);
    }
  }
  return SystemLanguage::Unknown;
}

}  // namespace glimmer
