#pragma once

#include <memory>

#include "platform/core/component.h"

namespace glimmer {

class AudioSource;
class AudioClip;

// On the level screen: switches the music to the game tune and back, each tune resuming where
// it was left, and keeps the screen awake while the level screen is shown.
class PanelGameUnloader : public Component {
 public:
  AudioSource* aSource = nullptr;
  std::shared_ptr<AudioClip> clipUI;
  std::shared_ptr<AudioClip> clipGame;
  float UIMusicTime = 0;
  float gameMusicTime = 0;

  // Whether the screen is kept from sleeping; the runtime asks the system for it.
  static bool KeepScreenAwake() { return keepAwake_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline bool keepAwake_ = false;
};

}  // namespace glimmer
