#pragma once

#include "platform/ui/graphic.h"

namespace glimmer {

// Makes its object a wall for taps without drawing anything: a tap anywhere on the object's
// rectangle that hits nothing of the object's own stops here instead of reaching what lies
// behind. A modal panel (stretched over its canvas) carries one, so only its own buttons answer
// while it is shown.
class RaycastBlocker : public Graphic {};

}  // namespace glimmer
