#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glimmer {

// Languages a device reports.
enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
  English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
  Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
  Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
  Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown,
};

// The device language: set from the command line, else read from the locale environment
// (LC_ALL, LC_MESSAGES, LANG in that order).
class DeviceLanguage {
 public:
  static SystemLanguage Current();
  static void Override(SystemLanguage language) { override_ = language; }
  static void ClearOverride() { override_.reset(); }

  // A language name ("German", "ChineseSimplified") or a locale ("de_DE.UTF-8", "pt-BR").
  static std::optional<SystemLanguage> Parse(std::string_view nameOrLocale);
  static SystemLanguage FromLocale(std::string_view locale);
  static std::string_view Name(SystemLanguage language);

 private:
  static inline std::optional<SystemLanguage> override_;
};

}  // namespace glimmer
