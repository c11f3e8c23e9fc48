/*
 * Sets the background image's colour on each enabling; a missing object or image is skipped.
 */
#include "presentation/notch_color_changer.h"

#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace glimmer {

void NotchColorChanger::OnEnable() {
  if (!backGround) return;
  if (Image* picture = backGround->GetComponent<Image>()) picture->color = c;
}

}  // namespace glimmer
