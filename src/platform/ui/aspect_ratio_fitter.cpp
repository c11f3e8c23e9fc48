/*
 * Lets the tighter side of the parent's rectangle set the size, and changes nothing without a
 * parent, a positive ratio or a parent with area.
 */
#include "platform/ui/aspect_ratio_fitter.h"

#include "platform/core/rect_transform.h"
#include "platform/core/scene_object.h"

namespace glimmer {

void AspectRatioFitter::Fit() {
  SceneObject* parent = Object().Parent();
  // Written as a negation so that NaN is refused too.
  if (!parent || !(aspectRatio > 0)) return;
  const Vector2 room = parent->Transform().Size();
  if (room.x <= 0 || room.y <= 0) return;
  RectTransform& rect = Object().Transform();
  rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
  rect.localPosition.x = rect.localPosition.y = 0;
  // A 200 by 100 parent with ratio 1 gives 100 by 100.
  rect.sizeDelta = room.x / room.y > aspectRatio ? Vector2{room.y * aspectRatio, room.y}
                                                 : Vector2{room.x, room.x / aspectRatio};
}

}  // namespace glimmer
