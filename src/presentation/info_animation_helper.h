#pragma once

#include <array>

#include "platform/core/component.h"

namespace glimmer {

class SceneObject;
class SkeletonAnimation;

// The info panel's demonstration: the guide character plays "Info screen", touching the two
// differences of the demonstration picture (a sparkle, then a circle each), waves, rests 5 s and
// starts again for as long as the panel is open.
class InfoAnimationHelper : public Component {
 public:
  SceneObject* circle1 = nullptr;
  SceneObject* circle2 = nullptr;
  SceneObject* magic = nullptr;
  std::array<float, 3> orgPosition{0, 0, 0};
  SkeletonAnimation* sGraphics = nullptr;
  static constexpr double kWait = 5.0;

  void PlayCharacterAnimation(int track, int animType, int loop);
  // What an animation's keyed event and an animation's end do (the character's notifications).
  void OnAnimationEvent(const std::string& name);
  void OnAnimationComplete(const std::string& name);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine StartWhenCharacterIsShown();
  Routine Restart();
  void HideDemonstration();
  void MoveMagic(const std::array<float, 3>& position);
};

}  // namespace glimmer
