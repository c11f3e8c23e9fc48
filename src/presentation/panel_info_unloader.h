#pragma once

#include "platform/core/component.h"

namespace glimmer {

class Image;

// On the info panel: its two large pictures are loaded when it is shown and released when it
// is hidden.
class PanelInfoUnloader : public Component {
 public:
  static constexpr const char* kMaskPath = "Sprites/infoMask";
  static constexpr const char* kHelpPath = "Sprites/infoHelp";

  Image* imageMask = nullptr;
  Image* image = nullptr;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace glimmer
