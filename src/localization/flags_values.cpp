/*
 * Turns a language number from 0 to 35 into a country code, English name or font field by direct
 * table lookup, and a device language into a flag number, which is one higher. The row position is
 * the language number, and the switches below, IsRightToLeft and the lines of the language files
 * rely on the same numbering. The lookups hold no state and answer an out-of-range number with a
 * fallback instead of reading past a table. ShapeForLanguage joins the digit and letter choices
 * into one call to the shaper.
 */
#include "localization/flags_values.h"

#include <array>
#include <string_view>

namespace glimmer {

namespace {

struct LanguageRow {
  std::string_view code;
  std::string_view font;
};

// A row's place is its number: "de" is row 6 and "sa" row 29. Inserting or moving a row shifts the
// numbers after it, so the switch cases, the names below and the text files would have to move
// too. A row too few still compiles and leaves an empty last entry; a row too many does not
// compile.
constexpr std::array<LanguageRow, FlagsValues::kLanguageCount> kLanguages = {{
    {"uk", "mPlus1p"}, {"us", "mPlus1p"}, {"bd", "notoSerifBengali"}, {"br", "mPlus1p"},
    {"cn", "zCoolKuaiLeRegula"}, {"cz", "mPlus1p"}, {"de", "mPlus1p"}, {"dk", "mPlus1p"},
    {"es", "mPlus1p"}, {"fi", "mPlus1p"}, {"fr", "mPlus1p"}, {"gr", "mPlus1p"},
    {"hi", "hind"}, {"hk", "zCoolKuaiLeRegula"}, {"id", "mPlus1p"}, {"il", "mPlus1p"},
    {"it", "mPlus1p"}, {"jp", "mPlus1p"}, {"jw", "mPlus1p"}, {"kr", "sunFlower"},
    {"mx", "mPlus1p"}, {"my", "notoSerifMalayalam"}, {"nl", "mPlus1p"}, {"no", "mPlus1p"},
    {"ph", "mPlus1p"}, {"pl", "mPlus1p"}, {"pt", "mPlus1p"}, {"rs", "mPlus1p"},
    {"ru", "mPlus1p"}, {"sa", "notoNastaliqUrdu"}, {"se", "mPlus1p"}, {"th", "notoSerifThai"},
    {"tr", "mPlus1p"}, {"ua", "mPlus1p"}, {"ur", "notoNastaliqUrdu"}, {"vn", "mPlus1p"},
}};

// In the order of the rows above.
constexpr std::array<std::string_view, FlagsValues::kLanguageCount> kEnglishNames = {
    "English", "English (US)", "Bengali", "Portuguese (Brazil)", "Chinese (simplified)", "Czech", "German",
    "Danish", "Spanish", "Finnish", "French", "Greek", "Hindi", "Chinese (traditional)", "Indonesian", "Hebrew",
    "Italian", "Japanese", "Javanese", "Korean", "Spanish (Mexico)", "Malayalam", "Dutch", "Norwegian", "Filipino",
    "Polish", "Portuguese", "Serbian", "Russian", "Arabic", "Swedish", "Thai", "Turkish", "Ukrainian", "Urdu",
    "Vietnamese",
};

}  // namespace

std::string_view FlagsValues::EnglishName(int selected) {
  if (selected < 0 || selected >= kLanguageCount) return "";
  return kEnglishNames[static_cast<std::size_t>(selected)];
}

std::string FlagsValues::SelectedLanguageToCountryCode(int selected) {
  // Zero may fall out here because row 0 is "uk" as well; 36 and -1 get the same answer. The 35 is
  // the last row and has to grow with the table.
  if (selected < 1 || selected > 35) return "uk";
  return std::string(kLanguages[selected].code);
}

std::string FlagsValues::FontField(int selected) {
  if (selected < 0 || selected > 35) return "mPlus1p";
  return std::string(kLanguages[selected].font);
}

int FlagsValues::SystemLanguageToSelectedLanguage(SystemLanguage language) {
  int selected = 0;
  switch (language) {
    // Plain Portuguese goes to row 3, the Brazilian one, not to row 26.
    case SystemLanguage::Portuguese: selected = 3; break;
    case SystemLanguage::Chinese:
    // Chinese without a stated script shares the simplified row; only ChineseTraditional leads to
    // row 13.
    case SystemLanguage::ChineseSimplified: selected = 4; break;
    case SystemLanguage::Czech: selected = 5; break;
    case SystemLanguage::German: selected = 6; break;
    case SystemLanguage::Danish: selected = 7; break;
    case SystemLanguage::Spanish: selected = 8; break;
    case SystemLanguage::Finnish: selected = 9; break;
    case SystemLanguage::French: selected = 10; break;
    case SystemLanguage::Greek: selected = 11; break;
    case SystemLanguage::ChineseTraditional: selected = 13; break;
    case SystemLanguage::Indonesian: selected = 14; break;
    case SystemLanguage::Hebrew: selected = 15; break;
    case SystemLanguage::Italian: selected = 16; break;
    case SystemLanguage::Japanese: selected = 17; break;
    case SystemLanguage::Korean: selected = 19; break;
    case SystemLanguage::Dutch: selected = 22; break;
    case SystemLanguage::Norwegian: selected = 23; break;
    case SystemLanguage::Polish: selected = 25; break;
    case SystemLanguage::SerboCroatian: selected = 27; break;
    case SystemLanguage::Russian:
    // Belarusian has no row of its own and shares the Russian one.
    case SystemLanguage::Belarusian: selected = 28; break;
    case SystemLanguage::Arabic: selected = 29; break;
    case SystemLanguage::Swedish: selected = 30; break;
    case SystemLanguage::Thai: selected = 31; break;
    case SystemLanguage::Turkish: selected = 32; break;
    case SystemLanguage::Ukrainian: selected = 33; break;
    case SystemLanguage::Vietnamese: selected = 35; break;
    default: selected = 0; break;  // English and every device language without a flag of its own
  }
  // The cases hold language numbers, the result is a flag number: German sets 6 and returns 7. A
  // caller must subtract 1 before using it as a language number.
  return selected + 1;
}

RightToLeftShaper::Digits FlagsValues::RightToLeftDigits(int selected) {
  switch (selected) {
    case 29: return RightToLeftShaper::Digits::ArabicIndic;
    case 34: return RightToLeftShaper::Digits::ExtendedArabicIndic;
    default: return RightToLeftShaper::Digits::Western;
  }
}

RightToLeftShaper::Letters FlagsValues::RightToLeftLetters(int selected) {
  return selected == 34 ? RightToLeftShaper::Letters::AsWritten : RightToLeftShaper::Letters::PresentationForms;
}

std::string FlagsValues::ShapeForLanguage(std::string_view text, int selected) {
  // The text must come in reading order, since nothing here can tell whether it was shaped before;
  // Localization keeps track of that for its labels.
  if (!IsRightToLeft(selected)) return std::string(text);
  return RightToLeftShaper::Shape(text, RightToLeftDigits(selected), RightToLeftLetters(selected));
}

}  // namespace glimmer
