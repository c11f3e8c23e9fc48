#pragma once

#include "rgb_image.h"

namespace glimmer::content {

// Scales a photo to cover the game's frame and cuts the middle out, so nothing is squashed: a
// portrait photo loses some of its top and bottom, a wide one some of its sides.
class FrameFitter {
 public:
  // Each frame pixel is the mean of the photo pixels it covers, which also calms sensor noise.
  static RgbImage Fit(const RgbImage& photo, int width, int height);
};

}  // namespace glimmer::content
