#pragma once

#include "platform/core/component.h"

namespace glimmer {

// Sizes an image so that its sprite covers the whole parent rectangle, keeping the sprite's
// aspect ratio, centred on the parent's pivot.
class CoverParent : public Component {
 public:
  void Fit();
};

}  // namespace glimmer
