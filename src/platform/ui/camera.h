#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math_types.h"

namespace glimmer {

class RectTransform;

// An orthographic camera looking down -z at world canvases. It shows the world square around
// its object's position, orthographicSize world units above and below the centre, in its
// viewport: a rectangle of the screen in fractions 0..1 from the lower-left corner.
class Camera : public Component {
 public:
  Rect viewport{0, 0, 1, 1};
  float orthographicSize = 5;
  float depth = 0;
  // Bit n set: objects on layer n are drawn by this camera.
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  Color backgroundColor = Color::Clear();
  bool clearBackground = false;

  // The screen the camera renders to, in pixels; set by the runtime when the screen changes.
  static void SetScreenSize(int width, int height);
  static Vector2 ScreenSize();

  Rect PixelRect() const;
  float Aspect() const;
  Vector3 ScreenToWorldPoint(Vector2 screen) const;
  Vector2 WorldToScreenPoint(Vector3 world) const;
  // A screen point seen through this camera, in the local frame of a rectangle (from its pivot).
  // False when the camera cannot see the point (a degenerate viewport).
  bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, Vector2& local) const;

 private:
  static inline int screenWidth_ = 1080;
  static inline int screenHeight_ = 1920;
};

}  // namespace glimmer
