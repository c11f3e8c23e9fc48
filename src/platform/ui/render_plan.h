#pragma once

#include <vector>

#include "platform/core/math_types.h"

namespace glimmer {

class Camera;
class Canvas;
class Scene;

// One canvas drawn through one view, or a camera's clearing of its viewport (canvas null).
struct CanvasPass {
  Canvas* canvas = nullptr;
  // The camera a world canvas is seen through; null for a screen canvas.
  Camera* camera = nullptr;
  // The part of the screen the pass may touch, in pixels from the lower-left.
  Rect pixelClip;
  // World (canvas) units to screen pixels from the lower-left.
  Affine2D worldToScreen;
  // Fill pixelClip with clearColor before drawing.
  bool clear = false;
  Color clearColor = Color::Clear();
};

// The order in which the scene is drawn, shared by the renderer (front to back is last to first)
// and by hit-testing (which walks it backwards), so that a tap hits what the player sees.
//
// World canvases come first, through each active camera in order of depth (then hierarchy order),
// each camera's canvases by sortingOrder (then hierarchy order), culled by the layer of the
// canvas object against the camera's cullingMask and clipped to the camera's viewport. Screen
// canvases follow, fitted to the screen, by sortingOrder, over everything else.
class RenderPlan {
 public:
  // Fits the screen canvases to Camera::ScreenSize() as a side effect.
  static std::vector<CanvasPass> Build(Scene& scene);
};

}  // namespace glimmer
