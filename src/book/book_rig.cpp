/*
 * Builds the animator graphs of the book and of a leaf from the clips at hand, and attaches the
 * hooks that report the end of a movement. State and trigger names are spelled from the
 * enumerations, so whoever fires a trigger must use the same text. An accepted book clip gives two
 * playing states, forward and reversed; a leaf clip gives one. Neither graph has a transition back
 * to its starting state, so another movement needs the animator put there from outside.
 */
#include "book/book_rig.h"

#include <string>

#include "book/book_animation_completed.h"
#include "book/book_enums.h"
#include "book/page_animation_completed.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"

namespace glimmer {

namespace {

constexpr const char* kSpeed = "AnimationSpeed";

std::string Name(std::string_view text) { return std::string(text); }

}  // namespace

std::shared_ptr<AnimatorController> BookRig::MakeBookController(
    const std::vector<std::shared_ptr<const AnimationClip>>& clips) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState(kEntryState);
  controller->AddFloat(kSpeed, 1);
  controller->AddBool("OpenClosedBook", false);
  // The five resting states and their triggers are made before any clip is looked at, so the
  // transitions and hooks have their targets even when a clip is missing.
  for (int s = 0; s < book_names::kStateCount; ++s) {
    const std::string state = Name(ToString(static_cast<StateEnum>(s)));
    controller->AddState(state);
    controller->AddTrigger("Current" + state);
    controller->AddTrigger("New" + state);
  }
  for (const auto& clip : clips) {
    if (!clip) continue;
    if (!ParseAnimationClipName(clip->Name())) {
      Log::Error("Book model: clip '", clip->Name(), "' is not a transition of the book; left out");
      continue;
    }
    // "LowToHigh": forward from the lower state, backwards from the higher one.
    const std::string& name = clip->Name();
    // Tries the ten pairs with low below high. The name has passed the parse, so one pair fits:
    // "OpenFrontToOpenBack" matches low 1 and high 3, and its reverse is "OpenBackToOpenFront".
    for (int low = 0; low < book_names::kStateCount; ++low) {
      for (int high = low + 1; high < book_names::kStateCount; ++high) {
        const std::string lowName = Name(ToString(static_cast<StateEnum>(low)));
        const std::string highName = Name(ToString(static_cast<StateEnum>(high)));
        if (lowName + "To" + highName != name) continue;
        controller->AddState(name, clip).SpeedParameter(kSpeed);
        const std::string reverse = highName + "To" + lowName;
        // The same clip at speed -1 serves the way back, so the model needs no second clip. Both
        // states share one speed parameter.
        controller->AddState(reverse, clip).Speed(-1).SpeedParameter(kSpeed);
        // Both triggers are required, since either one alone fits several clips.
        controller->AddTransition(kEntryState, name).WhenTrigger("Current" + lowName).WhenTrigger("New" + highName);
        controller->AddTransition(kEntryState, reverse).WhenTrigger("Current" + highName).WhenTrigger("New" + lowName);
        controller->AddTransition(name, highName).AfterExitTime(1);
        controller->AddTransition(reverse, lowName).AfterExitTime(1);
      }
    }
  }
  // The very first opening: from the closed front cover to the open front.
  const std::string firstOpen = Name(ToString(AnimationClipName::ClosedFrontToOpenFront));
  // The state exists only if its clip was supplied. This way in needs the bool alone and no
  // triggers.
  if (controller->FindState(firstOpen)) controller->AddTransition(kEntryState, firstOpen).WhenBool("OpenClosedBook", true);
  controller->SetDefaultState(kEntryState);
  return controller;
}

std::shared_ptr<AnimatorController> BookRig::MakeLeafController(
    const std::vector<std::shared_ptr<const AnimationClip>>& clips) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState(kLeafIdleState);
  controller->AddState(kLeafLandedState);
  controller->AddFloat(kSpeed, 1);
  // A leaf's trigger, clip and playing state share one name, so the clip's name serves for all
  // three below.
  for (int d = 0; d < book_names::kDirectionCount; ++d) controller->AddTrigger(Name(ToString(static_cast<TurnDirectionEnum>(d))));
  for (const auto& clip : clips) {
    if (!clip) continue;
    if (!ParseTurnDirectionEnum(clip->Name())) {
      Log::Error("Leaf model: clip '", clip->Name(), "' is not a turn; left out");
      continue;
    }
    controller->AddState(clip->Name(), clip).SpeedParameter(kSpeed);
    controller->AddTransition(kLeafIdleState, clip->Name()).WhenTrigger(clip->Name());
    // Both directions land in the same state, so a single hook covers every turn.
    controller->AddTransition(clip->Name(), kLeafLandedState).AfterExitTime(1);
  }
  controller->SetDefaultState(kLeafIdleState);
  return controller;
}

void BookRig::AttachBookHooks(Animator& bookAnimator) {
  for (int s = 0; s < book_names::kStateCount; ++s) {
    // Only resting states get the hook; entering a playing state is the start of a change, not its
    // end.
    BookAnimationCompleted::AttachTo(bookAnimator, Name(ToString(static_cast<StateEnum>(s))));
  }
}

void BookRig::AttachLeafHooks(Animator& leafAnimator) { PageAnimationCompleted::AttachTo(leafAnimator, kLeafLandedState); }

}  // namespace glimmer
