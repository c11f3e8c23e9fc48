#pragma once

#include <memory>
#include <string>

#include "platform/core/math_types.h"
#include "platform/graphics/picture.h"

namespace glimmer {

// Shared look of drawn objects: everything that uses a material shows its main picture tinted by
// its colour, so replacing the picture on the material changes all of them at once. Models refer
// to their materials by name, which is how a model file's slots find their meaning.
struct Material {
  std::shared_ptr<Picture> mainTexture;
  Color color = Color::White();
  std::string name;
};

}  // namespace glimmer
