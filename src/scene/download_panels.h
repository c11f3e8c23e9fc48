#pragma once

namespace glimmer {

class SceneObject;
class GameManager;
class Localization;

// The download question: the typed-out invitation to download a package, with its yes and no
// buttons ("downloadYesButton", "downloadNoButton").
SceneObject& BuildDownloadQuestion(SceneObject& canvas, GameManager& game, Localization& localization);

}  // namespace glimmer
