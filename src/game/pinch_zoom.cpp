/*
 * Keeps the two level pictures at the same scale and offset while the player zooms and pans. The
 * button and the two-finger gesture both lead to Zoom, which switches between the resting and the
 * enlarged view, and OnFrame moves the enlarged view with one finger. The resting positions are
 * stored on creation, and going back to normal relies on them. After a change of scale the
 * sparkles are aligned again with the current button.
 */
#include "game/pinch_zoom.h"

#include <cmath>

#include "game/game_manager.h"
#include "game/sound_manager.h"
#include "platform/core/scene_object.h"
#include "platform/device/input.h"
#include "platform/device/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/camera.h"
#include "platform/ui/image.h"
#include "presentation/panel_pictures.h"

namespace glimmer {

void PinchZoom::OnCreate() {
  originalScale = {1, 1, 1};
  if (originalPosition) originalPosOrg = originalPosition->Transform().localPosition;
  if (differencePosition) originalPosDiff = differencePosition->Transform().localPosition;
}

// The zoom flags and currentButton are static and outlive a component, so they are set back here.
void PinchZoom::OnFirstFrame() {
  gManager = GameManager::instance;
  if (gManager) gManager->SetPinchZoom(this);
  zoomedIn = false;
  touchMoved = false;
  zoomValue = 0.5f;
  touchSensitivity = 1;
  currentButton = 1;
  scaledWidthRatio = PictureWidth() / 480.0f;
  scaledHeightRatio = Screen::safeArea().height / 800.0f;
}

float PinchZoom::PictureWidth() const {
  return gManager ? gManager->PictureBandOnScreen().width : static_cast<float>(Screen::width());
}

void PinchZoom::SetZoomSprite(const char* path) {
  if (!zoomButton) return;
  PanelPictures::Show(zoomButton->Object().GetComponent<Image>(), path);
}

void PinchZoom::RealignSparkles() {
  GameManager* g = gManager;
  if (!g || currentButton < 1 || currentButton > 5) return;
  g->MoveSparkle(g->magicEffectDiff, g->diffButton[currentButton - 1], g->diffCamera);
  g->MoveSparkle(g->magicEffectOrg, g->orgButton[currentButton - 1], g->orgCamera);
}

void PinchZoom::RestoreNormal() {
  if (originalRectTransform) originalRectTransform->localScale = originalScale;
  if (differenceRectTransform) differenceRectTransform->localScale = originalScale;
  if (originalPosition) originalPosition->Transform().localPosition = originalPosOrg;
  if (differencePosition) differencePosition->Transform().localPosition = originalPosDiff;
  maxW = maxW1 = 0;
  maxH = maxH1 = 0;
}

void PinchZoom::Zoom() {
  zoomedIn = !zoomedIn;
  SoundManager* sound = gManager ? gManager->sManager : nullptr;
  if (zoomedIn) {
    lastDirection = 1;
    const float scaled = originalRectTransform ? originalRectTransform->localScale.x + zoomValue : 0;
    // From rest 1 + 0.5 = 1.5 passes, while an already enlarged 1.5 would give 2 and is refused.
    if (!(scaled > 1 && scaled <= 1.5f)) return;
    if (sound) sound->Play(SoundManager::SOUND_ZOOM_IN_BUTTON);
    ApplyZoomedScale();
    // The cursor is shown on the first zoom only; the saved flag makes later zooms hide it.
    if (gManager && gManager->cursorShown == 0) {
      if (cursor) cursor->SetActive(true);
      gManager->cursorShown = 1;
      gManager->SaveSettings();
    } else if (cursor && cursor->ActiveSelf()) {
      cursor->SetActive(false);
    }
    SetZoomSprite("Sprites/zoomOut");
    RealignSparkles();
  } else {
    lastDirection = 0;
    if (sound) sound->Play(SoundManager::SOUND_ZOOM_OUT_BUTTON);
    RestoreNormal();
    SetZoomSprite("Sprites/zoomIn");
    RealignSparkles();
  }
}

// Adds zoomValue to the current scale, so the pictures must be at rest beforehand. The ratios must
// also be up to date.
void PinchZoom::ApplyZoomedScale() {
  for (RectTransform* t : {originalRectTransform, differenceRectTransform}) {
    if (t) t->localScale = {t->localScale.x + zoomValue, t->localScale.y + zoomValue, t->localScale.z};
  }
  // A picture 480 pixels wide may move less than 240 - 138 = 102 pixels either way; at 960 the
  // limit is 480 - 276 = 204.
  maxW = PictureWidth() * 0.5f - 138 * scaledWidthRatio;
  maxW1 = -maxW;
  maxH = Screen::safeArea().height * 0.25f - 116 * scaledHeightRatio;
  maxH1 = -maxH;
}

void PinchZoom::TakeScreen(bool zoomed) {
  scaledWidthRatio = PictureWidth() / 480.0f;
  scaledHeightRatio = Screen::safeArea().height / 800.0f;
  if (!zoomed) return;
  // Without this return to rest a view at 1.5 would grow to 2, and an old pan offset would remain.
  RestoreNormal();
  ApplyZoomedScale();
  zoomedIn = true;
  lastDirection = 1;
  SetZoomSprite("Sprites/zoomOut");
  RealignSparkles();
}

void PinchZoom::ResetZoom() {
  RestoreNormal();
  zoomedIn = false;
  touchMoved = false;
  SetZoomSprite("Sprites/zoomIn");
  lastDirection = 0;
}

void PinchZoom::OnFrame() {
  const int count = Input::touchCount();
  if (zoomedIn && count == 1) {
    const Touch touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Ended) touchMoved = false;
    if (touch.phase == TouchPhase::Moved && touch.deltaPosition.Length() > touchSensitivity) {
      touchMoved = true;
      if (originalPosition && differencePosition) {
        Vector3& org = originalPosition->Transform().localPosition;
        Vector3& diff = differencePosition->Transform().localPosition;
        const float dx = touch.deltaPosition.x, dy = touch.deltaPosition.y;
        // A step that would reach the limit is dropped, not shortened: at 100 with a limit of 102,
        // a move of 5 leaves the picture at 100. The axes are tested separately, so a picture held
        // at its side can still move up and down.
        if (org.x + dx > maxW1 && org.x + dx < maxW) {
          org.x += dx;
          diff.x += dx;
        }
        if (diff.y + dy > maxH1 && diff.y + dy < maxH) {
          org.y += dy;
          diff.y += dy;
        }
      }
    }
  } else if (count == 2 && gManager && gManager->panelGame && gManager->panelGame->ActiveInHierarchy()) {
    touchMoved = true;
    const Touch t0 = Input::GetTouch(0), t1 = Input::GetTouch(1);
    // Taking each finger's last movement away gives the distance one frame earlier. Fingers now at
    // 100 and 300 that moved by -10 and +10 were 180 apart and are 200 apart now.
    const float previous = ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).Length();
    const float current = (t0.position - t1.position).Length();
    // The threshold grows with the screen: a height of 1600 gives 8 pixels, so a spread of 20
    // zooms in. zoomedIn and lastDirection stop the same gesture from zooming again on the next
    // frame.
    const int threshold = Screen::height() / 200;
    if (std::fabs(previous - current) > static_cast<float>(threshold)) {
      if (previous > current) {
        if (zoomedIn && lastDirection == 1) Zoom();
      } else if (!zoomedIn && lastDirection == 0) {
        Zoom();
      }
    }
  } else if (count == 0) {
    touchMoved = false;
  }
}

}  // namespace glimmer
