/*
 * Puts the flag of the static selected language on the menu's image, reading the number afresh on
 * each call, so nothing has to notify the menu of a change.
 */
#include "localization/panel_main_unloader.h"

#include "localization/flags_values.h"
#include "localization/localization.h"
#include "platform/assets/packaged_resources.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace glimmer {

void PanelMainUnloader::ShowSelectedFlag() {
  if (!flag) return;
  const std::string path =
      "Sprites/Flags/" + FlagsValues::SelectedLanguageToCountryCode(Localization::selectedLanguage);
  flag->sprite = Sprite::FromPicture(PackagedResources::Instance().LoadPicture(path));
  flag->SetAllDirty();
}

}  // namespace glimmer
