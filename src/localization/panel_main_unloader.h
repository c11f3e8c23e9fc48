#pragma once

#include "platform/core/component.h"

namespace glimmer {

class Image;

// On the main menu: its flag shows the selected language each time the menu starts or is
// shown again, so a choice made on the flags panel is there on the way back.
class PanelMainUnloader : public Component {
 public:
  Image* flag = nullptr;

  void ShowSelectedFlag();

 protected:
  void OnEnable() override { ShowSelectedFlag(); }
  void OnFirstFrame() override { ShowSelectedFlag(); }
};

}  // namespace glimmer
