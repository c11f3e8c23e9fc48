#pragma once

#include "platform/core/component.h"

namespace glimmer {

// Keeps its rectangle at a width / height ratio, as large as fits inside the parent's
// rectangle and centred on it (a camera preview of any shape inside a fixed frame).
class AspectRatioFitter : public Component {
 public:
  float aspectRatio = 1.0f;

  // Sizes the rectangle now; also done every frame.
  void Fit();

 protected:
  void OnFrame() override { Fit(); }
};

}  // namespace glimmer
