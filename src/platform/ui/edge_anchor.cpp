/*
 * Positions an object from its parent's current rectangle, keeping its z; Place has to run again
 * after the parent changes size.
 */
#include "platform/ui/edge_anchor.h"

#include "platform/core/scene_object.h"

namespace glimmer {

void EdgeAnchor::Place() {
  const SceneObject* parent = Object().Parent();
  if (!parent) return;
  const Rect r = parent->Transform().LocalRect();
  Vector3& position = Object().Transform().localPosition;
  position = {r.x + r.width * anchor.x + offset.x, r.y + r.height * anchor.y + offset.y, position.z};
}

}  // namespace glimmer
