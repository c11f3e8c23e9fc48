#pragma once

namespace glimmer {

class SceneObject;
class GameManager;
class Localization;

// Fills the flags panel: a language button per flag, named "button" + flag number and tagged
// "Flag", whose pictures come and go with the panel; the way back and the shop.
void BuildFlagsPanel(GameManager& game, Localization& localization, SceneObject& panelFlags);

// The main menu's language button: the selected language's flag and name; it opens the flags
// panel.
void BuildLanguageButton(GameManager& game, Localization& localization, SceneObject& panelMain);

}  // namespace glimmer
