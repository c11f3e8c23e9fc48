#pragma once

#include "platform/audio/audio_device.h"

namespace glimmer {

// Plays nothing, but moves the mixer on by each frame's real time, so play positions, delays,
// loops and clip ends behave as they would with a sound card. Driven by the frame loop rather
// than a thread of its own, which keeps headless runs and tests deterministic.
class NullAudioDevice : public AudioDevice {
 public:
  explicit NullAudioDevice(AudioMixer& mixer = AudioMixer::Instance());

  bool IsNull() const override { return true; }
  int SampleRate() const override;
  std::string Description() const override;
  void Update(double realDeltaSeconds) override;
  void SetPaused(bool paused) override { paused_ = paused; }
  bool Paused() const override { return paused_; }

 private:
  AudioMixer& mixer_;
  bool paused_ = false;
};

}  // namespace glimmer
