#pragma once

namespace glimmer {

class Scene;
class SceneObject;
class GameManager;
class PackageManager;
class SoundManager;
class Localization;
class AdMobManager;
class FirebaseManager;
class GameServicesManager;
class ShareAndRate;

// The controllers of a built game scene.
struct GameSceneControllers {
  GameManager* gameManager = nullptr;
  PackageManager* packageManager = nullptr;
  SoundManager* soundManager = nullptr;
  Localization* localization = nullptr;
  SceneObject* canvas = nullptr;
  AdMobManager* adMobManager = nullptr;
  FirebaseManager* firebaseManager = nullptr;
  GameServicesManager* gameServicesManager = nullptr;
  ShareAndRate* shareAndRate = nullptr;
};

// Builds every panel's objects, their references and button bindings into an empty scene.
// Call Scene::Start() afterwards.
GameSceneControllers BuildGameScene(Scene& scene);

}  // namespace glimmer
