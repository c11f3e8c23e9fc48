#pragma once

#include <memory>

#include "platform/core/component.h"

namespace glimmer {

class Camera;
class Canvas;
class GameManager;
class PictureElement;
class PinchZoom;
class SceneObject;

// Where the level screen's pictures and bars go on the current screen, in screen pixels: one
// world unit is one screen pixel in the pictures' worlds, as the tap formulas assume. The pictures
// keep their aspect ratio; where the screen is wider than that allows they are centred and the
// backdrop shows at the sides.
struct LevelPictureLayout {
  float left = 0;        // screen x of the pictures' left edge
  float width = 0;       // drawn width of a 480-column picture
  float height = 0;      // drawn height of a 350-row picture
  float diffBottom = 0;  // screen y of the changed picture's lower edge
  float orgBottom = 0;   // screen y of the original picture's lower edge

  // The bars above and below the pictures, in canvas units.
  static constexpr float kBarHeight = 84;
  static constexpr float kBarMargin = 4;
  // From the left end of the top bar's first button to the right end of its last.
  static constexpr float kBarsWidth = 480;

  // For the screen as it is now, with the canvas drawn at `canvasScale` pixels per unit.
  static LevelPictureLayout ForScreen(float canvasScale);
};

// Lays the level screen out for the screen, when it is built, when it is first shown, and again
// whenever the screen's resolution changes while the game runs: the two pictures' worlds and cameras, the backdrop, the
// bars; then the game places its tap targets, markers and magnifier anew and the zoom takes the
// new pictures' size.
class LevelScreenLayout : public Component {
 public:
  struct PictureWorld {
    SceneObject* root = nullptr;
    SceneObject* frame = nullptr;
    SceneObject* container = nullptr;  // panned
    SceneObject* scaled = nullptr;     // zoomed
    PictureElement* picture = nullptr;  // the picture; targets and markers are its children
    Camera* camera = nullptr;
  };

  PictureWorld original;
  PictureWorld difference;
  SceneObject* backdrop = nullptr;
  SceneObject* backdropPicture = nullptr;
  Camera* backdropCamera = nullptr;
  SceneObject* topBar = nullptr;
  SceneObject* bottomBar = nullptr;
  GameManager* game = nullptr;
  PinchZoom* zoom = nullptr;

  // Places everything for the screen as it is now.
  void Apply();
  // Only the pictures' worlds and cameras, the backdrop and the bars (what the level screen is
  // built with).
  void PlaceForScreen();
  // The canvas the level screen's bars are on: its scale turns canvas units into pixels.
  const Canvas* BarsCanvas() const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  // The screen watch's listeners live as long as the program; this one acts while its screen does.
  std::shared_ptr<LevelScreenLayout*> self_;
};

}  // namespace glimmer
