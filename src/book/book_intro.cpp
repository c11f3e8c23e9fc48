/*
 * Runs the guide character as a loop driven by animation events. Once the graphic is ready it
 * idles, points after `wait` seconds, and idles again when the event "touch1BackInfo" arrives,
 * which also starts the next wait. Without that event the pointing is not repeated.
 */
#include "book/book_intro.h"

#include <string>

#include "platform/anim/skeleton_animation.h"
#include "platform/core/scene_object.h"
#include "presentation/character_anim.h"

namespace glimmer {

namespace {
bool GraphicReady(SkeletonAnimation* graphic) { return graphic && graphic->IsActiveAndEnabled(); }
}  // namespace

void BookIntro::OnEnable() { StartRoutine(DelayedPlay()); }

void BookIntro::OnDisable() {
  // The callback captures this component, so it is taken off when the component stops.
  if (sGraphics) sGraphics->onEvent = nullptr;
}

Routine BookIntro::DelayedPlay() {
  // The pointer is copied when the wait begins, so sGraphics must be set before then.
  co_await WaitUntil([graphic = sGraphics] { return GraphicReady(graphic); });
  sGraphics->onEvent = [this](const std::string& name) { HandleEvent(0, name); };
  PlayCharacterAnimation(0, CharacterAnim::CHARACTER_IDLE, true);
  StartRoutine(PlayTouch());
}

Routine BookIntro::PlayTouch() {
  co_await WaitSeconds(wait);
  PlayCharacterAnimation(0, CharacterAnim::CHARACTER_INFO_SCREEN, false);
}

void BookIntro::HandleEvent(int /*track*/, const std::string& eventName) {
  if (eventName != "touch1BackInfo") return;
  PlayCharacterAnimation(0, CharacterAnim::CHARACTER_IDLE, true);
  StartRoutine(PlayTouch());
}

void BookIntro::PlayCharacterAnimation(int track, int animType, bool loop) {
  if (sGraphics) sGraphics->SetAnimation(track, CharacterAnim::AnimationName(animType), loop);
}

}  // namespace glimmer
