/*
 * Sizes a screen canvas so that its units times one scale factor give screen pixels, and converts
 * points back through the object's transform.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/scene_object.h"

namespace glimmer {

void Canvas::FitToScreen(int screenWidth, int screenHeight) {
  if (renderMode != RenderMode::ScreenSpace || screenWidth <= 0 || screenHeight <= 0) return;
  const float logWidth = std::log2(screenWidth / referenceResolution.x);
  const float logHeight = std::log2(screenHeight / referenceResolution.y);
  // For 960 x 1039 pixels, a 480 x 1039 reference and an even blend, the logs are 1 and 0, giving
  // 2^0.5, about 1.41.
  scaleFactor_ = std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
  RectTransform& t = Object().Transform();
  t.anchorMin = t.anchorMax = {0.5f, 0.5f};
  t.pivot = {0.5f, 0.5f};
  t.sizeDelta = {screenWidth / scaleFactor_, screenHeight / scaleFactor_};
  t.localScale = {scaleFactor_, scaleFactor_, 1};
  t.localEulerAngles = {};
  t.localPosition = {screenWidth / 2.0f, screenHeight / 2.0f, 0};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
  return Object().Transform().WorldToLocal().Apply(screen);
}

}  // namespace glimmer
