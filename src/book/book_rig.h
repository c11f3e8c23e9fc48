#pragma once

#include <memory>
#include <vector>

#include "platform/anim/animator_controller.h"

namespace glimmer {

class Animator;

// The state machine graphs of the book's animated model and of a leaf, built around the clips
// the model files bring. The book waits in "Entry" for the two triggers "Current" + state and
// "New" + state (or the bool "OpenClosedBook" for the very first opening), plays the clip that
// joins the two states (backwards when it moves toward the lower state) at "AnimationSpeed",
// and ends in a state named after the target, which carries the completion hook. A leaf waits in
// "Idle" for "TurnForward" or "TurnBackward" and ends in "Landed".
class BookRig {
 public:
  static constexpr const char* kEntryState = "Entry";
  static constexpr const char* kLeafIdleState = "Idle";
  static constexpr const char* kLeafLandedState = "Landed";

  // Clips whose names are not transitions of the book are left out (and logged).
  static std::shared_ptr<AnimatorController> MakeBookController(
      const std::vector<std::shared_ptr<const AnimationClip>>& clips);
  static std::shared_ptr<AnimatorController> MakeLeafController(
      const std::vector<std::shared_ptr<const AnimationClip>>& clips);

  // The completion hooks on the states where changes and turns end.
  static void AttachBookHooks(Animator& bookAnimator);
  static void AttachLeafHooks(Animator& leafAnimator);
};

}  // namespace glimmer
