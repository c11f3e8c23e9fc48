#pragma once

#include "platform/core/component.h"
#include "platform/core/math_types.h"

namespace glimmer {

// Holds an object at a point of its parent's rectangle (anchor 0..1 on each axis) plus an
// offset in canvas units, so it stays at that edge when the parent is resized.
class EdgeAnchor : public Component {
 public:
  Vector2 anchor{0.5f, 0.5f};
  Vector2 offset;

  void Place();
};

}  // namespace glimmer
