/*
 * Loads a flag picture into each registered slot when the panel is enabled and drops the pictures
 * when it is disabled. Slots count from 1 and languages from 0, so slot 7 shows language 6,
 * "Sprites/Flags/de".
 */
#include "localization/panel_flags_unloader.h"

#include <vector>

#include "localization/flags_values.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace glimmer {

std::string PanelFlagsUnloader::FlagPath(int slot) {
  // Slots 37 to 40 fall outside the languages and get "uk" like any such value.
  return "Sprites/Flags/" + FlagsValues::SelectedLanguageToCountryCode(slot - 1);
}

void PanelFlagsUnloader::OnEnable() {
  PackagedResources& resources = PackagedResources::Instance();
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    Image* image = flag[slot - 1];
    if (!image) continue;
    image->sprite = Sprite::FromPicture(resources.LoadPicture(FlagPath(slot)));
    image->SetAllDirty();
  }
}

// Works from the tagged child buttons, not from the flag array, so a button needs the tag to have
// its picture dropped. The sprites are reset first, so the unload finds the pictures unused.
void PanelFlagsUnloader::OnDisable() {
  std::vector<Button*> buttons;
  Object().GetComponentsInChildren(buttons);
  for (Button* button : buttons) {
    if (button->Object().Tag() != kFlagTag) continue;
    Image* image = button->Object().GetComponent<Image>();
    if (!image) continue;
    image->sprite.reset();
    image->SetAllDirty();
  }
  PackagedResources::Instance().UnloadUnusedAssets();
}

}  // namespace glimmer
