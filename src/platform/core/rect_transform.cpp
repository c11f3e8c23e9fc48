/*
 * Derives an object's size, matrix and bounds from its own fields and its parents' transforms.
 * Size and LocalToWorld recurse up to the root on each call and nothing is cached, so a change to
 * a parent shows in the next query and the cost grows with depth.
 */
#include "platform/core/rect_transform.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace glimmer {

Vector2 RectTransform::Size() const {
  const SceneObject* parent = owner_.Parent();
  const Vector2 parentSize = parent ? parent->Transform().Size() : Vector2{0, 0};
  // In a parent 800 wide, anchors 0.25 and 0.75 with a sizeDelta of 20 give 0.5 * 800 + 20 = 420.
  // A root has no parent size, so its size is sizeDelta alone.
  return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
          (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
}

Rect RectTransform::LocalRect() const {
  const Vector2 size = Size();
  // The pivot sits at the local origin: 100 wide with pivot 0.5 spans -50 to 50.
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Affine2D RectTransform::LocalToWorld() const {
  // Scale applies first, then rotation, then translation, so both scale and rotation act about the
  // pivot.
  const Affine2D local = Affine2D::Translation(localPosition.x, localPosition.y) *
                         Affine2D::RotationDegrees(localEulerAngles.z) *
                         Affine2D::Scale(localScale.x, localScale.y);
  const SceneObject* parent = owner_.Parent();
  return parent ? parent->Transform().LocalToWorld() * local : local;
}

Vector3 RectTransform::WorldPosition() const {
  // The local origin is the pivot. Depth is this object's own z; the parents' z is not added.
  const Vector2 p = LocalToWorld().Apply({0, 0});
  return {p.x, p.y, localPosition.z};
}

void RectTransform::SetWorldPosition(Vector3 world) {
  const SceneObject* parent = owner_.Parent();
  Vector2 local{world.x, world.y};
  // If the parent's scale is zero its inverse is the identity, and the world position is then
  // stored as the local one.
  if (parent) local = parent->Transform().WorldToLocal().Apply(local);
  localPosition = {local.x, local.y, world.z};
}

Rect RectTransform::WorldRect() const {
  const Rect r = LocalRect();
  const Affine2D m = LocalToWorld();
  // Rotation can make any corner the outermost, so all four are mapped: a 100 by 100 square turned
  // 45 degrees has bounds about 141 wide.
  const Vector2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}),
                              m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vector2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  pivot = {0.5f, 0.5f};
  // The local position is measured from the parent's pivot: put ours at the parent's centre.
  const SceneObject* parent = owner_.Parent();
  // With a parent 800 wide whose pivot.x is 0, the centre lies at 400. Scale and rotation are left
  // as they were.
  const Vector2 centre = parent ? parent->Transform().LocalRect().Center() : Vector2{0, 0};
  localPosition = {centre.x, centre.y, localPosition.z};
}

}  // namespace glimmer
