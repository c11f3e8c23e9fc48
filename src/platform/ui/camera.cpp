/*
 * Maps between screen pixels and world units for an orthographic camera. The fractional viewport
 * is scaled by a screen size that all cameras share, and one scale, taken from the pixel height,
 * serves both axes, so the two point conversions undo each other. The rectangle lookup builds on
 * them and rejects degenerate views first.
 */
#include "platform/ui/camera.h"

#include "platform/core/rect_transform.h"
#include "platform/core/scene_object.h"

namespace glimmer {

void Camera::SetScreenSize(int width, int height) {
  // Each dimension is checked by itself, so a zero or negative value keeps the previous one.
  if (width > 0) screenWidth_ = width;
  if (height > 0) screenHeight_ = height;
}

Vector2 Camera::ScreenSize() { return {static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)}; }

Rect Camera::PixelRect() const {
  return {viewport.x * screenWidth_, viewport.y * screenHeight_, viewport.width * screenWidth_,
          viewport.height * screenHeight_};
}

float Camera::Aspect() const {
  const Rect p = PixelRect();
  return p.height > 0 ? p.width / p.height : 1.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
  const Rect p = PixelRect();
  const Vector3 centre = Object().Transform().WorldPosition();
  if (p.height <= 0) return centre;
  // With orthographicSize 5 and 960 pixels of height this is 10 / 960, so 96 pixels above the
  // centre is 1 world unit.
  const float unitsPerPixel = 2 * orthographicSize / p.height;
  const Vector2 offset = screen - p.Center();
  return {centre.x + offset.x * unitsPerPixel, centre.y + offset.y * unitsPerPixel, centre.z};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
  const Rect p = PixelRect();
  const Vector3 centre = Object().Transform().WorldPosition();
  if (orthographicSize <= 0) return p.Center();
  const float pixelsPerUnit = p.height / (2 * orthographicSize);
  return {p.Center().x + (world.x - centre.x) * pixelsPerUnit, p.Center().y + (world.y - centre.y) * pixelsPerUnit};
}

bool Camera::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, Vector2& local) const {
  const Rect p = PixelRect();
  if (p.width <= 0 || p.height <= 0 || orthographicSize <= 0) return false;
  const Vector3 world = ScreenToWorldPoint(screen);
  local = rect.WorldToLocal().Apply({world.x, world.y});
  return true;
}

}  // namespace glimmer
