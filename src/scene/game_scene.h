#pragma once

#include <functional>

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
// Call Scene::Start() afterwards. `startScreenBuilt`, if given, is called as soon as the main menu
// (the screen shown first) stands, before the other panels are built: the renderer can survey it
// then and have its pictures' scaled copies made while the rest is built.
GameSceneControllers BuildGameScene(Scene& scene, const std::function<void()>& startScreenBuilt = {});

}  // namespace glimmer
