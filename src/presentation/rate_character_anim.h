#pragma once

#include <string>

#include "platform/core/component.h"

namespace glimmer {

class SkeletonAnimation;

// The guide character on the rate prompt: "Play screen" once, then "welcome screen" and its
// loop for as long as the prompt is open.
class RateCharacterAnim : public Component {
 public:
  static constexpr int CHARACTER_IDLE = 0;
  static constexpr int CHARACTER_INFO_SCREEN = 1;
  static constexpr int CHARACTER_PLAY_SCREEN = 2;
  static constexpr int CHARACTER_DIALOG_BOX = 3;
  static constexpr int CHARACTER_DIALOG_BOX_LOOP = 4;
  static constexpr int CHARACTER_WELCOME_SCREEN = 5;
  static constexpr int CHARACTER_WELCOME_SCREEN_LOOP = 6;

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
