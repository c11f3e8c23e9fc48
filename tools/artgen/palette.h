#pragma once

#include <array>
#include <string_view>

#include "colour.h"

namespace glimmer::art {

// One warm storybook palette for everything we draw, so the pieces sit together on screen.
namespace palette {
inline constexpr Colour kPaper = Colour::Hex(0xF4E6C8);
inline constexpr Colour kPaperLight = Colour::Hex(0xFBF3DF);
inline constexpr Colour kPaperDark = Colour::Hex(0xE2CB9C);
inline constexpr Colour kPaperEdge = Colour::Hex(0xC9A874);
inline constexpr Colour kInk = Colour::Hex(0x4A3224);
inline constexpr Colour kInkSoft = Colour::Hex(0x7A5A42);
inline constexpr Colour kGold = Colour::Hex(0xE0A93B);
inline constexpr Colour kGoldLight = Colour::Hex(0xFBE08A);
inline constexpr Colour kGoldDark = Colour::Hex(0x9A6518);
inline constexpr Colour kWood = Colour::Hex(0x8A5A36);
inline constexpr Colour kWoodDark = Colour::Hex(0x5C3A22);
inline constexpr Colour kLeather = Colour::Hex(0x7E2F2A);
inline constexpr Colour kLeatherDark = Colour::Hex(0x4E1C19);
inline constexpr Colour kRed = Colour::Hex(0xC8503A);
inline constexpr Colour kGreen = Colour::Hex(0x6C9E48);
inline constexpr Colour kBlue = Colour::Hex(0x4C80B0);
inline constexpr Colour kCream = Colour::Hex(0xFFF8E8);
inline constexpr Colour kSkin = Colour::Hex(0xF6D2B4);
inline constexpr Colour kSkinShade = Colour::Hex(0xE3AE8E);
inline constexpr Colour kHair = Colour::Hex(0x8A4B2A);
inline constexpr Colour kHairDark = Colour::Hex(0x5E2F18);
inline constexpr Colour kWhite = Colour::Hex(0xFFFFFF);
inline constexpr Colour kBlack = Colour::Hex(0x000000);
}  // namespace palette

// The four level packages in package-number order, with the colours their art is drawn in.
struct PackageTheme {
  std::string_view name;  // package name, as in resource paths
  std::string_view word;  // theme word, as in field names (dravensCollage, ...)
  std::string_view title; // the word as it reads on a chapter title
  Colour main;
  Colour light;
  Colour dark;
  Colour accent;
};

inline constexpr std::array<PackageTheme, 4> kPackageThemes = {{
    {"qx_dravens", "dravens", "Dravens", Colour::Hex(0x5F9A45), Colour::Hex(0xA9D17E),
     Colour::Hex(0x355F27), Colour::Hex(0xF2C94C)},
    {"qx_bexons", "bexons", "Bexons", Colour::Hex(0xC0563B), Colour::Hex(0xEE9C7A),
     Colour::Hex(0x7A2E1E), Colour::Hex(0xF6E2B3)},
    {"qx_corvils", "corvils", "Corvils", Colour::Hex(0x3D7DB4), Colour::Hex(0x8CC3E6),
     Colour::Hex(0x1F4A74), Colour::Hex(0xF4F1E4)},
    {"qx_ambrels", "ambrels", "Ambrels", Colour::Hex(0x7B55A8), Colour::Hex(0xB89AD8),
     Colour::Hex(0x452C66), Colour::Hex(0xF5CF58)},
}};

}  // namespace glimmer::art
