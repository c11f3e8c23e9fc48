#pragma once

#include <vector>

#include "platform/core/math_types.h"

namespace glimmer {

// How far each bone is moved from its bind placement: an offset of its pivot, a turn about the
// pivot and a scale. The setup pose moves nothing.
struct BoneOffset {
  Vector2 translation{0, 0};
  float rotation = 0;  // degrees, counter-clockwise
  Vector2 scale{1, 1};
};

// One pose of a skeleton: a bone offset per part, and per slot the part it shows (-1: none).
struct SkeletonPose {
  std::vector<BoneOffset> bones;
  std::vector<int> slotAttachments;
};

}  // namespace glimmer
