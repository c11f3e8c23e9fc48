#pragma once

namespace glimmer {

class Scene;
class SceneObject;
class GameManager;
class Localization;
class AdMobManager;
class FirebaseManager;
class GameServicesManager;
class ShareAndRate;

// The platform services in the scene: their managers (on a child of the game controller's
// object) and their panels: the rewarded-video screen, the rate prompt and the rate invitation,
// the push-message panel and the game-services screens, with the menu buttons that reach them.
struct ServicePanels {
  AdMobManager* adMobManager = nullptr;
  FirebaseManager* firebaseManager = nullptr;
  GameServicesManager* gameServicesManager = nullptr;
  ShareAndRate* shareAndRate = nullptr;
};

ServicePanels BuildServicePanels(SceneObject& canvas, SceneObject& gameObject, GameManager& game,
                                 Localization& localization);

}  // namespace glimmer
