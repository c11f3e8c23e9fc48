#pragma once

#include <array>
#include <string_view>

namespace glimmer::testing {

// The game's 36 selected languages: country code, font field and writing direction. Kept here
// as the game defines them, independent of the sources the generator reads, so a generator or
// source that drifts from them fails the tests.
struct GameLanguage {
  std::string_view code;
  std::string_view fontField;
  bool rightToLeft = false;
};

inline constexpr std::array<GameLanguage, 36> kGameLanguages = {{
    {"uk", "mPlus1p"},           {"us", "mPlus1p"},
    {"bd", "notoSerifBengali"},  {"br", "mPlus1p"},
    {"cn", "zCoolKuaiLeRegula"}, {"cz", "mPlus1p"},
    {"de", "mPlus1p"},           {"dk", "mPlus1p"},
    {"es", "mPlus1p"},           {"fi", "mPlus1p"},
    {"fr", "mPlus1p"},           {"gr", "mPlus1p"},
    {"hi", "hind"},              {"hk", "zCoolKuaiLeRegula"},
    {"id", "mPlus1p"},           {"il", "mPlus1p", true},
    {"it", "mPlus1p"},           {"jp", "mPlus1p"},
    {"jw", "mPlus1p"},           {"kr", "sunFlower"},
    {"mx", "mPlus1p"},           {"my", "notoSerifMalayalam"},
    {"nl", "mPlus1p"},           {"no", "mPlus1p"},
    {"ph", "mPlus1p"},           {"pl", "mPlus1p"},
    {"pt", "mPlus1p"},           {"rs", "mPlus1p"},
    {"ru", "mPlus1p"},           {"sa", "notoNastaliqUrdu", true},
    {"se", "mPlus1p"},           {"th", "notoSerifThai"},
    {"tr", "mPlus1p"},           {"ua", "mPlus1p"},
    {"ur", "notoNastaliqUrdu", true}, {"vn", "mPlus1p"},
}};

inline constexpr std::array<std::string_view, 8> kFontFields = {
    "mPlus1p",           "hind",      "notoSerifBengali",   "zCoolKuaiLeRegula",
    "sunFlower",         "notoSerifMalayalam", "notoNastaliqUrdu", "notoSerifThai"};

inline constexpr std::array<std::string_view, 4> kPackageNames = {"qx_dravens", "qx_bexons",
                                                                  "qx_corvils", "qx_ambrels"};
inline constexpr int kLevelsPerPackage = 200;

}  // namespace glimmer::testing
