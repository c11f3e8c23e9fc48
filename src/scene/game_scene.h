#pragma once

namespace glimmer {

class Scene;
class SceneObject;
class GameManager;
class PackageManager;
class SoundManager;
class Localization;

// The controllers of a built game scene.
struct GameSceneControllers {
  GameManager* gameManager = nullptr;
  PackageManager* packageManager = nullptr;
  SoundManager* soundManager = nullptr;
  Localization* localization = nullptr;
  SceneObject* canvas = nullptr;
};

// Builds every panel's objects, their references and button bindings into an empty scene.
// Call Scene::Start() afterwards.
GameSceneControllers BuildGameScene(Scene& scene);

}  // namespace glimmer
