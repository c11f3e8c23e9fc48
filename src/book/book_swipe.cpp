/*
 * Follows one finger from where it went down, measures its travel in canvas units and turns a
 * spread once the stroke is long and flat enough. The book is asked whether it can turn only at
 * that point, so a stroke made at the wrong moment is used up and not saved for later.
 */
#include "book/book_swipe.h"

#include <cmath>

#include "book/book_position.h"
#include "book/panel_settings_controller.h"
#include "book/volumina.h"
#include "platform/core/scene_object.h"
#include "platform/device/input.h"
#include "platform/ui/canvas.h"

namespace glimmer {

bool BookSwipe::CanTurn() const {
  if (!sController || !sController->eBook || !BookPosition::BOOK_BUTTONS_READY) return false;
  const Volumina& book = *sController->eBook;
  if (book.CurrentState() != StateEnum::OpenMiddle || book.isTurningPages || book.isChangingState) return false;
  // Nothing turns under a message.
  return !(sController->panelBookIntro && sController->panelBookIntro->ActiveInHierarchy());
}

// Looked up at each use, from this object upwards, so a changed canvas scale counts at once.
float BookSwipe::PixelsPerUnit() const {
  for (const SceneObject* at = &Object(); at; at = at->Parent()) {
    if (const Canvas* canvas = at->GetComponent<Canvas>()) return canvas->ScaleFactor();
  }
  return canvasScale;
}

void BookSwipe::OnFrame() {
  for (const Touch& touch : Input::touches()) {
    // While one finger is followed, others that come down are ignored.
    if (touch.phase == TouchPhase::Began && !tracking_) {
      tracking_ = true;
      finger_ = touch.fingerId;
      start_ = touch.position;
      continue;
    }
    if (!tracking_ || touch.fingerId != finger_) continue;
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      tracking_ = false;
      continue;
    }
    const float scale = PixelsPerUnit();
    const float dx = (touch.position.x - start_.x) / scale;
    const float dy = (touch.position.y - start_.y) / scale;
    // With a threshold of 50, a travel of 60 across and 40 down passes, as 1.5 * 40 is 60; with 41
    // down it does not. A stroke that falls short stays tracked and may still pass in a later
    // frame.
    if (std::fabs(dx) < threshold || std::fabs(dx) < 1.5f * std::fabs(dy)) continue;
    // One turn per stroke; the turn hides the buttons, so the lifted finger taps nothing.
    tracking_ = false;
    if (!CanTurn()) continue;
    if (dx < 0) {
      sController->ListNext();
    } else {
      sController->ListBack();
    }
  }
}

}  // namespace glimmer
