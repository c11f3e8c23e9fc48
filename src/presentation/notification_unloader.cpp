/*
 * Finds the mask image afresh on each enabling; disabling releases the picture before unused
 * assets are dropped.
 */
#include "presentation/notification_unloader.h"

#include "presentation/panel_pictures.h"

namespace glimmer {

void NotificationUnloader::OnEnable() {
  imageMask = PanelPictures::ImageOfSelfOrParent(Object());
  PanelPictures::Load(imageMask, kMaskPath);
}

void NotificationUnloader::OnDisable() {
  PanelPictures::Release(imageMask, kMaskPath);
  PanelPictures::UnloadUnused();
}

}  // namespace glimmer
