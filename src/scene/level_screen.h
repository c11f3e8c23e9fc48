#pragma once

namespace glimmer {

class Scene;
class SceneObject;
class GameManager;
class PinchZoom;
class SoundManager;

// The level screen: the two pictures in worlds of their own seen through their cameras, the
// tap targets, markers, sparkles and magnifier on them, and the bars of controls around them.
PinchZoom& BuildLevelScreen(Scene& scene, GameManager& game, SceneObject& panelGame);

}  // namespace glimmer
