#pragma once

namespace glimmer {

class SceneObject;
class GameManager;
class PackageManager;
class Localization;
class MenuThumbs;

// Fills the thumbnail menu's panel: eight level slots with their stars and highlight, the
// arrows, the way back and the shop. Registers the menu with the game controller and its
// title with the localization.
MenuThumbs& BuildThumbsPanel(GameManager& game, PackageManager& packages, Localization& localization,
                             SceneObject& panelMenuThumbs);

}  // namespace glimmer
