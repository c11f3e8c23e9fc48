#include "scene/level_screen_layout.h"

#include <algorithm>

#include "game/game_manager.h"
#include "game/pinch_zoom.h"
#include "platform/core/scene_object.h"
#include "platform/device/screen.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/picture_element.h"
#include "presentation/notched_devices_support.h"

namespace glimmer {

LevelPictureLayout LevelPictureLayout::ForScreen(float canvasScale) {
  const float screenWidth = static_cast<float>(Screen::width());
  const Rect safe = Screen::safeArea();
  const float barPixels = (kBarHeight + kBarMargin) * canvasScale;
  const float gap = 0.008f * safe.height;
  LevelPictureLayout layout;
  // Screen pixels per picture pixel: the full width where the screen allows, else as many as fit
  // between the bars (77.5 rows' worth below the changed picture, the two pictures, a gap). The
  // changed picture's band starts 77.5 picture rows (scaled) above the safe area's bottom, as the
  // tap formulas assume.
  const float ratio = std::min(screenWidth / 480.0f, (safe.height - barPixels - gap) / 777.5f);
  layout.width = 480.0f * ratio;
  layout.left = (screenWidth - layout.width) / 2;
  layout.height = 350.0f * ratio;
  layout.diffBottom = safe.y + 77.5f * ratio;
  // The original picture sits in the middle of what is left above the changed one.
  const float diffTop = layout.diffBottom + layout.height;
  const float spaceAbove = safe.y + safe.height - barPixels - diffTop;
  layout.orgBottom = diffTop + std::max(gap, (spaceAbove - layout.height) / 2);
  return layout;
}

namespace {

void Size(SceneObject* object, Vector2 size) {
  if (object) object->Transform().sizeDelta = size;
}

void PlaceWorld(const LevelScreenLayout::PictureWorld& world, const LevelPictureLayout& layout, float viewportBottom) {
  const Vector2 size{layout.width, layout.height};
  SceneObject* picture = world.picture ? &world.picture->Object() : nullptr;
  for (SceneObject* object : {world.root, world.frame, world.container, world.scaled, picture}) Size(object, size);
  if (picture) {
    Vector3& position = picture->Transform().localPosition;
    position = {-layout.width / 2, -layout.height / 2, position.z};
  }
  if (Camera* camera = world.camera) {
    const float screenWidth = static_cast<float>(Screen::width());
    const float screenHeight = static_cast<float>(Screen::height());
    camera->viewport = {layout.left / screenWidth, viewportBottom / screenHeight, layout.width / screenWidth,
                        layout.height / screenHeight};
    camera->orthographicSize = layout.height / 2;
  }
}

}  // namespace

const Canvas* LevelScreenLayout::BarsCanvas() const {
  const SceneObject* panel = topBar ? topBar->Parent() : nullptr;
  return panel && panel->Parent() ? panel->Parent()->GetComponent<Canvas>() : nullptr;
}

void LevelScreenLayout::Apply() {
  // Targets are placed through the cameras with the pictures at rest; the zoom comes back after.
  const bool zoomed = zoom && zoom->zoomedIn;
  if (zoom) zoom->ResetZoom();
  PlaceForScreen();
  if (game) game->PlaceLevelForScreen();
  if (zoom) zoom->TakeScreen(zoomed);
}

void LevelScreenLayout::PlaceForScreen() {
  const Canvas* canvas = BarsCanvas();
  const float canvasScale = canvas ? canvas->ScaleFactor() : 1.0f;
  const LevelPictureLayout layout = LevelPictureLayout::ForScreen(canvasScale);
  PlaceWorld(original, layout, layout.orgBottom);
  PlaceWorld(difference, layout, layout.diffBottom);
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  Size(backdrop, {w, h});
  Size(backdropPicture, {w, h});
  if (backdropCamera) backdropCamera->orthographicSize = h / 2;

  // The bars keep inside the safe area; the bottom one fits into the rows below the changed
  // picture, shrunk if it must.
  constexpr float kBarHeight = LevelPictureLayout::kBarHeight, kBarMargin = LevelPictureLayout::kBarMargin;
  const Rect safe = Screen::safeArea();
  // A safe area narrower than the bars (a very tall screen) shrinks them with it.
  const float barScale = std::min(1.0f, safe.width / canvasScale / LevelPictureLayout::kBarsWidth);
  if (topBar) {
    const float safeTop = (safe.y + safe.height - h / 2.0f) / canvasScale;
    topBar->Transform().localPosition.y = safeTop - (kBarHeight / 2 + kBarMargin) * barScale;
    topBar->Transform().localScale = {barScale, barScale, 1};
  }
  if (bottomBar) {
    const float safeBottom = (safe.y - h / 2.0f) / canvasScale;
    const float roomBelow = 77.5f * layout.height / 350.0f / canvasScale - kBarMargin;
    const float bottomScale = std::min(barScale, roomBelow / kBarHeight);
    bottomBar->Transform().localPosition.y = safeBottom + kBarMargin + kBarHeight * bottomScale / 2;
    bottomBar->Transform().localScale = {bottomScale, bottomScale, 1};
  }
}

void LevelScreenLayout::OnCreate() {
  // Created when the level screen is first shown: the screen may have changed since it was built.
  Apply();
  self_ = std::make_shared<LevelScreenLayout*>(this);
  NotchedDevicesSupport::onResolutionChange.push_back([weak = std::weak_ptr<LevelScreenLayout*>(self_)] {
    if (const auto self = weak.lock()) (*self)->Apply();
  });
}

void LevelScreenLayout::OnDestroy() { self_.reset(); }

}  // namespace glimmer
