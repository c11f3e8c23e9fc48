/*
 * Checks the tables that lead from the device's language to what the game shows. A locale or
 * language name becomes a SystemLanguage, that becomes the game's own language number, and the
 * number picks a country code, a font field and a text direction. The functions are called
 * directly, with no scene or store, and the cases include values outside the tables to pin the
 * fallbacks.
 */
#include <gtest/gtest.h>

#include "localization/flags_values.h"

namespace glimmer {
namespace {

TEST(FlagsValuesTest, DeviceLanguagesPickTheirFlag) {
  struct Case {
    SystemLanguage device;
    int selected;
  };
  const Case cases[] = {
      {SystemLanguage::Belarusian, 28}, {SystemLanguage::Russian, 28}, {SystemLanguage::Portuguese, 3},
      {SystemLanguage::Romanian, 0},    {SystemLanguage::English, 0},  {SystemLanguage::Unknown, 0},
      {SystemLanguage::Hungarian, 0},   {SystemLanguage::Chinese, 4},  {SystemLanguage::ChineseTraditional, 13},
      {SystemLanguage::Hebrew, 15},     {SystemLanguage::Arabic, 29},  {SystemLanguage::Vietnamese, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DeviceLanguage::Name(c.device));
    // The function answers one more than the language number used elsewhere, hence the
    // subtraction: Russian must give 29 for language 28. Romanian, Hungarian and Unknown have no
    // number of their own here and give 1, the same as English.
    EXPECT_EQ(FlagsValues::SystemLanguageToSelectedLanguage(c.device) - 1, c.selected);
  }
}

TEST(FlagsValuesTest, CountryCodesFontsAndDirection) {
  EXPECT_EQ(FlagsValues::SelectedLanguageToCountryCode(0), "uk");
  EXPECT_EQ(FlagsValues::SelectedLanguageToCountryCode(1), "us");
  EXPECT_EQ(FlagsValues::SelectedLanguageToCountryCode(29), "sa");
  EXPECT_EQ(FlagsValues::SelectedLanguageToCountryCode(35), "vn");
  // Numbers past either end of 0 to 35 fall back to the code of language 0 instead of failing.
  EXPECT_EQ(FlagsValues::SelectedLanguageToCountryCode(36), "uk");
  EXPECT_EQ(FlagsValues::SelectedLanguageToCountryCode(-1), "uk");
  EXPECT_EQ(FlagsValues::FontField(29), "notoNastaliqUrdu");
  EXPECT_EQ(FlagsValues::FontField(15), "mPlus1p");
  // A number out of range gets the same font field as language 15.
  EXPECT_EQ(FlagsValues::FontField(40), "mPlus1p");
  EXPECT_TRUE(FlagsValues::IsRightToLeft(15));
  EXPECT_FALSE(FlagsValues::IsRightToLeft(16));
}

TEST(DeviceLanguageTest, LocalesAndNamesMapToDeviceLanguages) {
  EXPECT_EQ(DeviceLanguage::FromLocale("de_DE.UTF-8"), SystemLanguage::German);
  EXPECT_EQ(DeviceLanguage::FromLocale("pt_BR"), SystemLanguage::Portuguese);
  // For Chinese the region decides between the traditional and simplified forms; the encoding
  // after the dot plays no part.
  EXPECT_EQ(DeviceLanguage::FromLocale("zh_TW.UTF-8"), SystemLanguage::ChineseTraditional);
  EXPECT_EQ(DeviceLanguage::FromLocale("zh_CN"), SystemLanguage::ChineseSimplified);
  EXPECT_EQ(DeviceLanguage::FromLocale("nb_NO"), SystemLanguage::Norwegian);
  EXPECT_EQ(DeviceLanguage::FromLocale("xx_YY"), SystemLanguage::Unknown);
  EXPECT_EQ(DeviceLanguage::Parse("Belarusian"), SystemLanguage::Belarusian);
  EXPECT_EQ(DeviceLanguage::Parse("ro_RO"), SystemLanguage::Romanian);
  // Parse takes names as well as locales and returns nothing for a word it doesn't know, where
  // FromLocale answers Unknown.
  EXPECT_FALSE(DeviceLanguage::Parse("Klingon"));
}

}  // namespace
}  // namespace glimmer
