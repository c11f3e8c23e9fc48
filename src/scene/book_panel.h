#pragma once

namespace glimmer {

class Scene;
class SceneObject;
class GameManager;
class PackageManager;
class SoundManager;
class PanelSettingsController;

// The book panel (`panelSettings`): the 3D book with its camera, the package title, the book's
// 21 buttons (named after their fields), the home and back buttons, the page pictures the
// book's content is drawn into, and the book introduction message with the guide character.
PanelSettingsController& BuildBookPanel(Scene& scene, GameManager& game, PackageManager& packages,
                                        SoundManager& sounds, SceneObject& panel, SceneObject& bookIntro);

}  // namespace glimmer
