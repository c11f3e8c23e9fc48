#pragma once

#include <string>

#include "platform/core/component.h"

namespace glimmer {

class GameManager;
class Animator;

// The level-loading mask: its "LoadMask" animation covers the screen, calls for the level
// to load while covered, and closes the mask at its end.
class LoadLevelDelayed : public Component {
 public:
  // Animation events that reach the two calls below.
  static constexpr const char* kLoadEvent = "CallLoadFromAnim";
  static constexpr const char* kCloseEvent = "SelfClose";

  GameManager* gManager = nullptr;
  Animator* anim = nullptr;

  void CallLoadFromAnim();
  void SelfClose();

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void OnAnimationEvent(const std::string& name);
};

}  // namespace glimmer
