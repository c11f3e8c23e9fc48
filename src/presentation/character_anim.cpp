/*
 * Translates animation type numbers into skeleton animation names and starts them on a track. A
 * completion callback, installed on the first frame, follows a finished "Play screen" with a
 * looping "Idle".
 */
#include "presentation/character_anim.h"

#include "platform/anim/skeleton_animation.h"

namespace glimmer {

std::string CharacterAnim::AnimationName(int animType) {
  switch (animType) {
    case CHARACTER_INFO_SCREEN: return "Info screen";
    case CHARACTER_PLAY_SCREEN: return "Play screen";
    case CHARACTER_DIALOG_BOX: return "dialog box";
    case CHARACTER_DIALOG_BOX_LOOP: return "dialog box_loop";
    case CHARACTER_WELCOME_SCREEN: return "welcome screen";
    case CHARACTER_WELCOME_SCREEN_LOOP: return "welcome screen_loop";
    default: return "Idle";
  }
}

void CharacterAnim::PlayCharacterAnimation(int track, int animType, int loop) {
  if (sGraphics) sGraphics->SetAnimation(track, AnimationName(animType), loop != 0);
}

void CharacterAnim::OnFirstFrame() {
  if (!sGraphics) return;
  // The callback captures a raw this, so the component must still exist whenever it fires. "Idle"
  // starts on track 0 whichever track finished.
  sGraphics->onComplete = [this](int /*track*/, const std::string& name) {
    if (name == "Play screen") PlayCharacterAnimation(0, CHARACTER_IDLE, 1);
  };
}

}  // namespace glimmer
