/*
 * Switches the buttons and the book holder together, and turns a one-based state number into an
 * animated change of the book.
 */
#include "book/book_controller.h"

#include "book/volumina.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"

namespace glimmer {

void BookController::Show(bool shown) {
  for (Button* button : buttons) {
    if (button) button->Object().SetActive(shown);
  }
  if (bookHolder) bookHolder->SetActive(shown);
}

void BookController::ShowBook() { Show(true); }
void BookController::HideBook() { Show(false); }

void BookController::SetState(int state) {
  if (state < 1 || state > 5 || !eBook) return;
  // The enumeration starts at 0, so 1 becomes ClosedFront and 5 becomes ClosedBack.
  eBook->SetState(static_cast<Volumina::StateEnum>(state - 1), 0.5f, nullptr);
}

}  // namespace glimmer
