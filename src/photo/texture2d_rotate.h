#pragma once

#include <vector>

#include "platform/graphics/picture.h"

namespace glimmer {

// Quarter turns of a picture, used to bring a camera photo upright.
class Texture2dRotate {
 public:
  // A copy turned a quarter clockwise, or counter-clockwise with `CCW`: width and height
  // swap, the pixel format stays.
  static Picture rotateTexture(const Picture& image, bool CCW);
  // The same move on a W x H grid of colours, row 0 at the bottom.
  static std::vector<Color32> rotateTextureGrid(const std::vector<Color32>& grid, int W, int H, bool CCW);
};

}  // namespace glimmer
