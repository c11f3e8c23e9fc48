#pragma once

#include <string>

#include "platform/core/component.h"

namespace glimmer {

class SkeletonAnimation;

// The guide character on the completion panel: plays "Play screen" and falls back to "Idle".
class CharacterAnim : public Component {
 public:
  static constexpr int CHARACTER_IDLE = 0;
  static constexpr int CHARACTER_INFO_SCREEN = 1;
  static constexpr int CHARACTER_PLAY_SCREEN = 2;
  static constexpr int CHARACTER_DIALOG_BOX = 3;
  static constexpr int CHARACTER_DIALOG_BOX_LOOP = 4;
  static constexpr int CHARACTER_WELCOME_SCREEN = 5;
  static constexpr int CHARACTER_WELCOME_SCREEN_LOOP = 6;

  // The animation name an animation type selects; "Idle" outside 1 to 6.
  static std::string AnimationName(int animType);

  SkeletonAnimation* sGraphics = nullptr;

  void PlayCharacterAnimation(int track, int animType, int loop);
  // The game controller's call: track 0.
  void PlayAnimation(int animType, bool loop) { PlayCharacterAnimation(0, animType, loop ? 1 : 0); }

 protected:
  void OnFirstFrame() override;
};

}  // namespace glimmer
