#pragma once

#include <memory>

#include "platform/core/math_types.h"
#include "platform/graphics/picture.h"

namespace glimmer {

// A region of a picture drawn by image elements. Pictures are shared: a sprite keeps its
// picture alive, so releasing every sprite of a picture lets the resource cache drop it.
struct Sprite {
  std::shared_ptr<Picture> picture;
  Rect region;  // in picture pixels, origin lower-left
  Vector2 pivot{0.5f, 0.5f};

  static std::shared_ptr<Sprite> FromPicture(std::shared_ptr<Picture> picture) {
    if (!picture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->region = {0, 0, static_cast<float>(picture->Width()), static_cast<float>(picture->Height())};
    sprite->picture = std::move(picture);
    return sprite;
  }
};

}  // namespace glimmer
