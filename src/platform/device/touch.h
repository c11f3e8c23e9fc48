#pragma once

#include "platform/core/math_types.h"

namespace glimmer {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during the current frame. Positions are screen pixels with the origin
// at the lower-left corner; deltaPosition is the movement since the previous frame.
struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace glimmer
