#pragma once

#include <memory>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace glimmer {

enum class ImageFillMethod { Horizontal, Vertical, Radial360 };

// Image element: draws a sprite stretched over its rectangle, tinted by its colour.
class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  bool preserveAspect = false;
  // Filled images (progress bars) show only the first fillAmount of the sprite.
  bool filled = false;
  ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
  float fillAmount = 1.0f;
};

}  // namespace glimmer
