#pragma once

#include "platform/core/component.h"

namespace glimmer {

class Animator;
class SoundManager;

// The flash of a snapshot: shown, it sounds and plays "cameraFlash"; the animation's end calls
// SelfClose, which hides it again.
class CameraFlash : public Component {
 public:
  static constexpr const char* kFlashState = "cameraFlash";
  static constexpr const char* kSelfCloseEvent = "SelfClose";

  SoundManager* sManager = nullptr;

  void SelfClose();

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  Animator* animator_ = nullptr;
};

}  // namespace glimmer
