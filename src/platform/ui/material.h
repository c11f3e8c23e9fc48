#pragma once

#include <memory>

#include "platform/graphics/picture.h"

namespace glimmer {

// Shared look of drawn objects: everything that uses a material shows its main picture, so
// replacing the picture on the material changes all of them at once.
struct Material {
  std::shared_ptr<Picture> mainTexture;
};

}  // namespace glimmer
