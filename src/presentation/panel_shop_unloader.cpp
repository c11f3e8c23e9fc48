/*
 * Looks up the mask image on each enabling but uses buttonWatch as already set; disabling releases
 * both pictures before unused assets are dropped.
 */
#include "presentation/panel_shop_unloader.h"

#include "presentation/panel_pictures.h"

namespace glimmer {

void PanelShopUnloader::OnEnable() {
  imageMask = PanelPictures::ImageOfSelfOrParent(Object());
  PanelPictures::Load(imageMask, kMaskPath);
  PanelPictures::Load(buttonWatch, kWatchPath);
}

void PanelShopUnloader::OnDisable() {
  PanelPictures::Release(imageMask, kMaskPath);
  PanelPictures::Release(buttonWatch, kWatchPath);
  PanelPictures::UnloadUnused();
}

}  // namespace glimmer
