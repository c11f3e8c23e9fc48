/*
 * Holds one fixed list of picture paths and hands the whole of it to the packaged resources for
 * early decoding. A path helps only if it matches the one a builder asks for: the thumbnail menu's
 * backdrop, "Sprites/UI/levelBackground", is listed, while its "Sprites/UI/thumbFrame" is not and
 * is left to be decoded on use.
 */
#include "scene/start_pictures.h"

#include "platform/assets/packaged_resources.h"

namespace glimmer {

const std::vector<std::string>& StartPicturePaths() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and later calls cost nothing. The language makes this first construction happen once even if
  // two threads call together.
  static const std::vector<std::string> paths = {
      // The main menu, shown at the start.
      "Sprites/UI/menuBackground",
      "Sprites/UI/levelFrame",
      "Sprites/UI/panel",
      "Sprites/UI/coin",
      "Sprites/UI/buttonWideGreen",
      "Sprites/UI/Buttons/play",
      "Sprites/UI/Buttons/book",
      "Sprites/settingsSoundOn",
      "Sprites/settingsMusicOn",
      "Sprites/UI/Buttons/shop",
      "Sprites/UI/Buttons/info",
      "Sprites/UI/Buttons/quit",
      "Sprites/UI/Decor/lanternOn",
      "Sprites/UI/Decor/lanternOff",
      "Sprites/UI/Decor/twinkle0",
      "Sprites/UI/Decor/twinkle1",
      "Sprites/UI/Decor/twinkle2",
      "Sprites/UI/Decor/twinkle3",
      "Sprites/UI/Decor/twinkle4",
      "Sprites/UI/Decor/twinkle5",
      "Sprites/UI/Decor/twinkle6",
      "Sprites/UI/Decor/twinkle7",
      // The level screen and the panels whose builders keep pictures for later.
      "Sprites/UI/levelBackground",
      "Sprites/UI/circle",
      "Sprites/UI/magnifier",
      "Sprites/UI/sparkle",
      "Sprites/UI/Buttons/circlesOn",
      "Sprites/UI/Buttons/circlesOff",
      "Sprites/UI/Collages/dravens",
      "Sprites/UI/Collages/bexons",
      "Sprites/UI/Collages/corvils",
      "Sprites/UI/Collages/ambrels",
      "Character/hairBack",
      "Character/torso",
      "Character/head",
      "Character/hairFront",
      "Sprites/UI/star",
      "Sprites/UI/starEmpty",
      "Sprites/UI/Buttons/tvOn",
      "Sprites/UI/Buttons/tvOff",
      "Sprites/UI/Buttons/leaderboard",
      "Sprites/UI/Buttons/achievements",
      "Sprites/UI/Buttons/share",
      // The welcome message over the menu on the first frame.
      "Sprites/UI/dialog",
      "Sprites/UI/Buttons/yes",
  };
  return paths;
}

// The list goes over in its written order, so a new picture belongs beside those first needed at
// the same time.
void DecodeStartPicturesAhead() { PackagedResources::Instance().DecodeAhead(StartPicturePaths()); }

}  // namespace glimmer
