#pragma once

#include <cstdint>
#include <string_view>

#include "scene.h"

namespace glimmer::content {

// Builds the original scene of a level: its backdrop and its objects, laid out with perspective
// and without crowding, from the level's scene kind and seed.
class SceneComposer {
 public:
  static Scene Compose(int package, std::string_view kind, std::uint32_t seed);
};

}  // namespace glimmer::content
