#pragma once

#include "platform/core/math_types.h"

namespace glimmer {

class SceneObject;

// Placement of a scene object in its parent, in canvas units with y upward.
// The local position is the offset of this object's pivot from the parent's pivot; the size is
// (anchorMax - anchorMin) * parent size + sizeDelta, so anchors 0..1 with sizeDelta 0 fill the
// parent. Rotation is about the pivot, in degrees (z is the in-plane angle; x and y are used by
// objects drawn in 3D, like the book).
class RectTransform {
 public:
  Vector3 localPosition;
  Vector2 sizeDelta{100, 100};
  Vector3 localScale{1, 1, 1};
  Vector3 localEulerAngles;
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};

  explicit RectTransform(SceneObject& owner) : owner_(owner) {}
  SceneObject& Owner() const { return owner_; }

  // Actual size, after stretching by the anchors.
  Vector2 Size() const;
  // The rectangle in local units, relative to the pivot.
  Rect LocalRect() const;
  // Local units of this object to canvas (world) units.
  Affine2D LocalToWorld() const;
  Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vector3 WorldPosition() const;
  void SetWorldPosition(Vector3 world);
  // Bounding box of the rectangle in world units.
  Rect WorldRect() const;
  // Makes the rectangle fill its parent.
  void Stretch();

 private:
  SceneObject& owner_;
};

}  // namespace glimmer
