#include "book/book_position.h"

#include "book/panel_settings_controller.h"
#include "platform/anim/animator.h"

namespace glimmer {

void BookPosition::OnEnable() {
  if (!bookAnimator) {
    // Without a placement animation the book is simply in place.
    BookOnPosition();
    return;
  }
  bookAnimator->SetEnabled(true);
  bookAnimator->Play(RUNNED_ONCE ? "BookOpen" : "BookClosed");
}

void BookPosition::OnDisable() { BOOK_BUTTONS_READY = false; }

void BookPosition::BookOnPosition() {
  if (bookAnimator) bookAnimator->SetEnabled(false);
  StartRoutine(RUNNED_ONCE ? BookReady() : WaitForBookInit());
}

Routine BookPosition::WaitForBookInit() {
  co_await WaitSeconds(wait);
  if (book) {
    book->SetState(Volumina::StateEnum::OpenFront, 0.5f,
                   [this](Volumina::StateEnum from, Volumina::StateEnum to, int page) { OnBookStateChanged(from, to, page); });
  }
}

void BookPosition::OnBookStateChanged(Volumina::StateEnum, Volumina::StateEnum toState, int) {
  if (toState != Volumina::StateEnum::OpenFront) return;
  // A book hidden in the middle of its first opening finishes it at once; it is not in place.
  if (!IsActiveAndEnabled()) return;
  BOOK_BUTTONS_READY = true;
  if (sController) sController->BookOnPosition();
}

Routine BookPosition::BookReady() {
  co_await WaitSeconds(wait);
  BOOK_BUTTONS_READY = true;
  if (sController) sController->BookOnPosition();
}

}  // namespace glimmer
