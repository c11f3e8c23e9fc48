#pragma once

#include "platform/core/component.h"

namespace glimmer {

class Image;

// On the shop: its mask and the watch-video button's picture are loaded when the shop is
// shown and released when it is hidden.
class PanelShopUnloader : public Component {
 public:
  static constexpr const char* kMaskPath = "Sprites/shopMask";
  static constexpr const char* kWatchPath = "Sprites/shopVideoButton";

  // Found on enabling: the image of this object or of its nearest parent that has one.
  Image* imageMask = nullptr;
  Image* buttonWatch = nullptr;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace glimmer
