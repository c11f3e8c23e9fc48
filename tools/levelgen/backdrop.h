#pragma once

#include <cstdint>

#include "rgb.h"

namespace glimmer::content {

enum class BackdropKind { kLandscape, kShore, kRoom, kStreet, kUnderwater, kSpace, kDeck };

// The scenery behind a scene's objects; identical in both pictures of a level.
struct Backdrop {
  BackdropKind kind = BackdropKind::kLandscape;
  std::uint32_t seed = 1;
  double horizon = 170.0;  // y of the horizon, or of the floor line indoors
  Rgb skyTop, skyBottom;
  Rgb far, near;           // hill layers, far buildings, distant rocks
  Rgb groundTop, groundBottom;
  Rgb water;
  Rgb wall, wallPattern, floor;
  bool sunGlow = true;
  bool stars = false;
  bool mountains = false;
  bool snowCaps = false;
  bool lake = false;
  double lakeX = 240.0;    // centre of the lake, which spans lakeX ± 150 and horizon + 34 to 86
  bool path = false;
  bool volcano = false;
  bool tufts = true;
  bool rug = false;
  int wallPatternKind = 0;  // 0 stripes, 1 dots, 2 diamonds
};

}  // namespace glimmer::content
