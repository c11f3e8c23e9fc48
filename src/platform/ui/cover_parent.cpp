/*
 * Gives an object its parent's size, then stretches that to the sprite's proportions when there is
 * a usable sprite.
 */
#include "platform/ui/cover_parent.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace glimmer {

void CoverParent::Fit() {
  const SceneObject* parent = Object().Parent();
  if (!parent) return;
  const Vector2 room = parent->Transform().Size();
  RectTransform& t = Object().Transform();
  t.sizeDelta = room;
  t.localPosition = {0, 0, t.localPosition.z};
  const Image* image = Object().GetComponent<Image>();
  if (!image || !image->sprite || image->sprite->region.width <= 0 || image->sprite->region.height <= 0) return;
  // The larger ratio leaves no gap: a 400 x 800 parent and a 200 x 200 region give max(2, 4) = 4,
  // so 800 x 800.
  const float scale = std::max(room.x / image->sprite->region.width, room.y / image->sprite->region.height);
  t.sizeDelta = {image->sprite->region.width * scale, image->sprite->region.height * scale};
}

}  // namespace glimmer
