#pragma once

#include "platform/core/component.h"
#include "platform/core/math_types.h"

namespace glimmer {

class SceneObject;
class RectTransform;
class Button;
class GameManager;

// Zooms both level pictures together (normal or 1.5) and pans them with one finger.
class PinchZoom : public Component {
 public:
  SceneObject* cursor = nullptr;
  SceneObject* originalPosition = nullptr;
  RectTransform* originalRectTransform = nullptr;
  SceneObject* differencePosition = nullptr;
  RectTransform* differenceRectTransform = nullptr;
  Vector3 originalScale{1, 1, 1};
  Vector3 originalPosOrg;
  Vector3 originalPosDiff;
  Button* zoomButton = nullptr;
  float zoomValue = 0.5f;
  float scaledWidthRatio = 0;
  float scaledHeightRatio = 0;
  float maxW = 0, maxW1 = 0;
  float maxH = 0, maxH1 = 0;
  static inline bool zoomedIn = false;
  static inline bool touchMoved = false;
  GameManager* gManager = nullptr;
  float touchSensitivity = 1;
  static inline int currentButton = 1;
  int lastDirection = 0;

  void ZoomButton() { Zoom(); }
  void Zoom();
  void ResetZoom();
  // After the screen changed (the level screen has been laid out anew, at rest): the pan limits
  // follow the new pictures, and a zoomed view is zoomed again, centred.
  void TakeScreen(bool zoomed);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void SetZoomSprite(const char* path);
  // Width of the drawn pictures in screen pixels: the pan limits follow the picture, not the screen.
  float PictureWidth() const;
  void RealignSparkles();
  void RestoreNormal();
  // Both pictures at the zoomed scale, with the pan limits of this screen.
  void ApplyZoomedScale();
};

}  // namespace glimmer
