#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/core/math_types.h"

namespace glimmer {

// Receives taps that hit a graphic of its object or of a descendant when no button lies nearer
// to the graphic: a tap is a press and a release over the same handler.
class PointerClickHandler : public Component {
 public:
  // The release point, in screen pixels from the lower-left.
  virtual void OnPointerClick(Vector2 screenPosition) = 0;
};

// A click handler bound to a function, for scenes that wire taps to a controller's method.
class PointerClickRelay : public PointerClickHandler {
 public:
  std::function<void(Vector2)> onClick;

  void OnPointerClick(Vector2 screenPosition) override {
    if (onClick) onClick(screenPosition);
  }
};

}  // namespace glimmer
