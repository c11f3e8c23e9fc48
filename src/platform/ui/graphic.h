#pragma once

#include "platform/core/component.h"
#include "platform/core/math_types.h"

namespace glimmer {

// Something drawn on a canvas: a colour and whether taps stop at it.
class Graphic : public Component {
 public:
  Color color = Color::White();
  // Hit-testing stops at graphics with this set; taps pass through the others.
  bool raycastTarget = true;

  // Asks the renderer to draw it anew (pictures changed in place).
  void SetAllDirty() { ++revision_; }
  unsigned Revision() const { return revision_; }

 private:
  unsigned revision_ = 0;
};

}  // namespace glimmer
