/*
 * Plays a chain of clips on track 0. Enabling starts a routine that waits for the skeleton to be
 * active and then plays the first clip; after that the skeleton's completion callback picks the
 * next clip by name, ending in a looping one.
 */
#include "presentation/rate_character_anim.h"

#include "platform/anim/skeleton_animation.h"
#include "presentation/character_anim.h"

namespace glimmer {

void RateCharacterAnim::PlayCharacterAnimation(int track, int animType, int loop) {
  if (sGraphics) sGraphics->SetAnimation(track, CharacterAnim::AnimationName(animType), loop != 0);
}

// The chain advances by the finished clip's name, so a name that matches neither string starts
// nothing.
void RateCharacterAnim::OnAnimationComplete(const std::string& name) {
  if (name == "Play screen") PlayCharacterAnimation(0, CHARACTER_WELCOME_SCREEN, 0);
  else if (name == "welcome screen") PlayCharacterAnimation(0, CHARACTER_WELCOME_SCREEN_LOOP, 1);
}

void RateCharacterAnim::OnFirstFrame() {
  if (sGraphics) sGraphics->onComplete = [this](int, const std::string& name) { OnAnimationComplete(name); };
}

void RateCharacterAnim::OnEnable() { waiting_ = StartRoutine(PlayWhenReady()); }

void RateCharacterAnim::OnDisable() { StopRoutine(waiting_); }

Routine RateCharacterAnim::PlayWhenReady() {
  co_await WaitUntil([this] { return sGraphics && sGraphics->IsActiveAndEnabled(); });
  PlayCharacterAnimation(0, CHARACTER_PLAY_SCREEN, 0);
}

}  // namespace glimmer
