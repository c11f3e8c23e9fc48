#pragma once

namespace glimmer {

class SceneObject;
class GameManager;
class Localization;
class PackageManager;

// The download question: the typed-out invitation to download a package, with its yes and no
// buttons ("downloadYesButton", "downloadNoButton").
SceneObject& BuildDownloadQuestion(SceneObject& canvas, GameManager& game, Localization& localization);

// Fills the download panel: the collage bar with its percentage, the status and error lines,
// the guide character, the back button ("downloadBackButton") and the play button
// ("downloadPlayButton"); hands them to the package controller.
void BuildDownloadPanel(GameManager& game, PackageManager& packages, Localization& localization,
                        SceneObject& panelDownload);
// Fills the first-package panel: its "ready" title and the way back to the book.
void BuildFirstPackagePanel(GameManager& game, PackageManager& packages, Localization& localization,
                            SceneObject& panelDownloadDefault);

}  // namespace glimmer
