#pragma once

#include "book/volumina.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace glimmer {

class Animator;
class PanelSettingsController;
class SoundManager;

// Brings the book into place with its placement animation, opens it at the front the first time
// in a run of the program, and owns the two flags that gate the book's handlers.
class BookPosition : public Component {
 public:
  // The clip event with which the placement animation says the book has arrived.
  static constexpr const char* kOnPositionEvent = "BookOnPosition";

  PanelSettingsController* sController = nullptr;
  SoundManager* sManager = nullptr;
  Animator* bookAnimator = nullptr;
  Volumina* book = nullptr;
  float wait = 0.25f;
  // Set by the first state change that animates; not persisted.
  static inline bool& RUNNED_ONCE = Volumina::FirstOpenFlag();
  static inline bool BOOK_BUTTONS_READY = false;

  void BookOnPosition();
  void OnBookStateChanged(Volumina::StateEnum fromState, Volumina::StateEnum toState, int pageNumber);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine WaitForBookInit();
  Routine BookReady();
};

}  // namespace glimmer
