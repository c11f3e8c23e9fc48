#pragma once

namespace glimmer {

class AudioSource;
class GameManager;
class SceneObject;

// The small living things of the menus: the info panel's guide character showing how to find a
// difference, its clock; the sparkles on the shop's coins; the main menu's lantern, twinkling
// star and swaying flag; the space key's screenshots.
void AddInfoDemonstration(GameManager& game, SceneObject& panelInfo, SceneObject& demonstrationPicture);
void AddShopSparkles(SceneObject& coinPile);
void AddMainMenuDecorations(SceneObject& panelMain, AudioSource& effects);
void AddScreenshotKey(SceneObject& gameObject);

}  // namespace glimmer
