#pragma once

#include <array>
#include <string>

#include "platform/core/component.h"

namespace glimmer {

class Image;

// On the flags panel: the flag pictures exist only while the panel is shown. Enabling loads
// the flag of each language into its slot; disabling lets go of every flag button's picture.
class PanelFlagsUnloader : public Component {
 public:
  static constexpr int kSlotCount = 40;
  static constexpr const char* kFlagTag = "Flag";

  // flag[k - 1] is slot k ("flag1" to "flag40"); slot k shows the flag of language k - 1, and
  // slots 37 to 40, which no language owns, the "uk" flag.
  std::array<Image*, kSlotCount> flag{};

  // "Sprites/Flags/" + the country code of slot k's language.
  static std::string FlagPath(int slot);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace glimmer
