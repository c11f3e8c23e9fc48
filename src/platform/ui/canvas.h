#pragma once

#include "platform/core/component.h"
#include "platform/core/math_types.h"

namespace glimmer {

class Camera;

// Root of a UI tree. A screen canvas scales its children from the reference resolution to the
// screen; a world canvas lives in world units and is drawn by the cameras whose layers it is on.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpace, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpace;
  Vector2 referenceResolution{480, 1039};
  // 0 matches the width, 1 the height, between them a blend in log space.
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;
  // The camera a world canvas is seen through; none for a screen canvas.
  Camera* worldCamera = nullptr;

  // Screen canvases: size and place the canvas for a screen of this many pixels.
  void FitToScreen(int screenWidth, int screenHeight);
  float ScaleFactor() const { return scaleFactor_; }
  // Screen pixels (origin lower-left) to the canvas's own units.
  Vector2 ScreenToCanvas(Vector2 screen) const;

 private:
  float scaleFactor_ = 1;
};

}  // namespace glimmer
