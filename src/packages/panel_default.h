#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace glimmer {

class TextLabel;

// The first-package panel: the switch back to the package that ships with the game needs no
// download, so it only says the package is ready.
class PanelDefault : public Component {
 public:
  TextLabel* title = nullptr;
  std::vector<std::string> data;
  std::vector<std::string> messages;
  std::optional<std::string> status;

 protected:
  void OnEnable() override;
};

}  // namespace glimmer
