/*
 * Runs a repeating demonstration driven by the animation's own callbacks. Enabling starts a
 * routine that hooks both callbacks and plays the first clip; keyed events then move and toggle
 * the sparkle and circles, while the end of one clip chooses the next. Once "welcome screen_loop"
 * ends, Restart waits kWait seconds, hides the pictures and plays the first clip again.
 */
#include "presentation/info_animation_helper.h"

#include <string>

#include "platform/anim/skeleton_animation.h"
#include "platform/core/rect_transform.h"
#include "platform/core/scene_object.h"
#include "presentation/character_anim.h"

namespace glimmer {

void InfoAnimationHelper::PlayCharacterAnimation(int track, int animType, int loop) {
  if (sGraphics) sGraphics->SetAnimation(track, CharacterAnim::AnimationName(animType), loop != 0);
}

void InfoAnimationHelper::OnCreate() {
  // The sparkle's home is circle1's place at creation; without circle1, orgPosition keeps the
  // value it had.
  if (circle1) {
    const Vector3 p = circle1->Transform().localPosition;
    orgPosition = {p.x, p.y, p.z};
  }
  HideDemonstration();
  MoveMagic(orgPosition);
}

void InfoAnimationHelper::OnEnable() { StartRoutine(StartWhenCharacterIsShown()); }

Routine InfoAnimationHelper::StartWhenCharacterIsShown() {
  // Waiting for a non-null sGraphics lets the lines below use it unchecked. Both callbacks are set
  // before the clip starts, so none of its events is missed.
  co_await WaitUntil([this] { return sGraphics && sGraphics->IsActiveAndEnabled(); });
  sGraphics->onEvent = [this](const std::string& name) { OnAnimationEvent(name); };
  sGraphics->onComplete = [this](int /*track*/, const std::string& name) { OnAnimationComplete(name); };
  PlayCharacterAnimation(0, CharacterAnim::CHARACTER_INFO_SCREEN, 0);
}

void InfoAnimationHelper::OnAnimationEvent(const std::string& name) {
  if (name == "touch1Info") {
    MoveMagic(orgPosition);
    if (magic) magic->SetActive(true);
  } else if (name == "touch2Info") {
    // Read at the event itself, unlike circle1's stored place; without circle2 the sparkle appears
    // wherever it was last put.
    if (circle2) {
      const Vector3 p = circle2->Transform().localPosition;
      MoveMagic({p.x, p.y, p.z});
    }
    if (magic) magic->SetActive(true);
  } else if (name == "touch1BackInfo") {
    if (magic) magic->SetActive(false);
    if (circle1) circle1->SetActive(true);
  } else if (name == "touch2BackInfo") {
    if (magic) magic->SetActive(false);
    if (circle2) circle2->SetActive(true);
  }
}

void InfoAnimationHelper::OnAnimationComplete(const std::string& name) {
  if (name == "Info screen") {
    PlayCharacterAnimation(0, CharacterAnim::CHARACTER_WELCOME_SCREEN, 0);
  } else if (name == "welcome screen") {
    PlayCharacterAnimation(0, CharacterAnim::CHARACTER_WELCOME_SCREEN_LOOP, 0);
  } else if (name == "welcome screen_loop") {
    // Idle is the one clip started with loop 1, so it fills Restart's wait.
    PlayCharacterAnimation(0, CharacterAnim::CHARACTER_IDLE, 1);
    StartRoutine(Restart());
  }
}

Routine InfoAnimationHelper::Restart() {
  co_await WaitSeconds(kWait);
  HideDemonstration();
  PlayCharacterAnimation(0, CharacterAnim::CHARACTER_INFO_SCREEN, 0);
}

void InfoAnimationHelper::OnDisable() {
  HideDemonstration();
  MoveMagic(orgPosition);
  // Also ends a Restart still waiting, so a hidden panel does not begin another round.
  StopAllRoutines();
}

void InfoAnimationHelper::HideDemonstration() {
  for (SceneObject* object : {magic, circle1, circle2}) {
    if (object) object->SetActive(false);
  }
}

void InfoAnimationHelper::MoveMagic(const std::array<float, 3>& position) {
  if (magic) magic->Transform().localPosition = {position[0], position[1], position[2]};
}

}  // namespace glimmer
