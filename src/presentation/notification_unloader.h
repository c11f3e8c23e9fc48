#pragma once

#include "platform/core/component.h"

namespace glimmer {

class Image;

// On the in-game notification panel: its mask picture is loaded when the panel is shown and
// released when it is hidden.
class NotificationUnloader : public Component {
 public:
  static constexpr const char* kMaskPath = "Sprites/notificationMask";

  // Found on enabling: the image of this object or of its nearest parent that has one.
  Image* imageMask = nullptr;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace glimmer
