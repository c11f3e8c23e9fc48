/*
 * Fills two images on enabling; disabling clears both before the single UnloadUnused call, so
 * neither still holds its sprite.
 */
#include "presentation/panel_info_unloader.h"

#include "presentation/panel_pictures.h"

namespace glimmer {

void PanelInfoUnloader::OnEnable() {
  PanelPictures::Load(imageMask, kMaskPath);
  PanelPictures::Load(image, kHelpPath);
}

void PanelInfoUnloader::OnDisable() {
  PanelPictures::Release(imageMask, kMaskPath);
  PanelPictures::Release(image, kHelpPath);
  PanelPictures::UnloadUnused();
}

}  // namespace glimmer
