#pragma once

#include <memory>

#include "platform/graphics/picture.h"
#include "platform/ui/graphic.h"

namespace glimmer {

// Picture element: shows a whole picture (or the uv part of it) over its rectangle. Used for
// pictures the game fills itself, such as the level pictures.
class PictureElement : public Graphic {
 public:
  std::shared_ptr<Picture> texture;
  Rect uvRect{0, 0, 1, 1};
};

}  // namespace glimmer
