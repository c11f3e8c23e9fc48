#pragma once

#include <string>

#include "platform/core/component.h"
#include "presentation/character_anim.h"

namespace glimmer {

class SkeletonAnimation;

// The guide character on the rate prompt: "Play screen" once, then "welcome screen" and its
// loop for as long as the prompt is open.
class RateCharacterAnim : public Component {
 public:
  // The same animation types as CharacterAnim's.
  static constexpr int CHARACTER_IDLE = CharacterAnim::CHARACTER_IDLE;
  static constexpr int CHARACTER_INFO_SCREEN = CharacterAnim::CHARACTER_INFO_SCREEN;
  static constexpr int CHARACTER_PLAY_SCREEN = CharacterAnim::CHARACTER_PLAY_SCREEN;
  static constexpr int CHARACTER_DIALOG_BOX = CharacterAnim::CHARACTER_DIALOG_BOX;
  static constexpr int CHARACTER_DIALOG_BOX_LOOP = CharacterAnim::CHARACTER_DIALOG_BOX_LOOP;
  static constexpr int CHARACTER_WELCOME_SCREEN = CharacterAnim::CHARACTER_WELCOME_SCREEN;
  static constexpr int CHARACTER_WELCOME_SCREEN_LOOP = CharacterAnim::CHARACTER_WELCOME_SCREEN_LOOP;

  SkeletonAnimation* sGraphics = nullptr;

  void PlayCharacterAnimation(int track, int animType, int loop);
  // What follows an animation that ended.
  void OnAnimationComplete(const std::string& name);

 protected:
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine PlayWhenReady();
  RoutineId waiting_;
};

}  // namespace glimmer
