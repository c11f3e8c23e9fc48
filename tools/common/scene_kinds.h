#pragma once

// The scene of every generated level, shared by the level generator (which draws it) and the
// text generator (which titles it in every language), so both agree without reading each other.

#include <array>
#include <string_view>

namespace glimmer::content {

inline constexpr int kPackageCount = 4;
inline constexpr int kLevelsPerPackage = 200;
inline constexpr std::array<std::string_view, kPackageCount> kPackageNames = {
    "qx_dravens", "qx_bexons", "qx_corvils", "qx_ambrels"};

// Each package has its own eight scene kinds, so each package has its own look.
inline constexpr int kKindsPerPackage = 8;
inline constexpr std::array<std::array<std::string_view, kKindsPerPackage>, kPackageCount>
    kPackageSceneKinds = {{
        // Package 0: the countryside.
        {"meadow", "farm", "forest", "lakeside", "mountain", "garden", "village", "orchard"},
        // Package 1: at home and in town.
        {"livingroom", "kitchen", "bedroom", "library", "street", "market", "cafe", "classroom"},
        // Package 2: by and under the sea.
        {"beach", "harbour", "underwater", "reef", "island", "lighthouse", "shipdeck", "pier"},
        // Package 3: far away and make-believe.
        {"space", "moon", "desert", "snowfield", "castle", "circus", "jungle", "volcano"},
    }};

// Level 1..200 of package 0..3. Consecutive levels take different kinds.
constexpr std::string_view SceneKindForLevel(int package, int level) {
  const int index = ((level - 1) * 3 + package) % kKindsPerPackage;
  return kPackageSceneKinds[package][index];
}

}  // namespace glimmer::content
