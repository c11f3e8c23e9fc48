#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/audio/audio_device.h"
#include "platform/audio/null_audio_device.h"
#include "platform/audio/sdl_audio_device.h"

namespace glimmer {

// The sound card, opened on a thread of its own: probing the audio drivers can take a tenth of a
// second (longer without a card), and the first frame must not wait for it. Until the card is
// open, and for good when it cannot be, the mixer is moved on by the frame clock as the null
// device does, so play positions are the same either way. The card is taken over on the main
// thread, between two frames, so the mixer is never advanced twice for the same time.
class DeferredAudioDevice : public AudioDevice {
 public:
  explicit DeferredAudioDevice(AudioMixer& mixer = AudioMixer::Instance());
  ~DeferredAudioDevice() override;
  DeferredAudioDevice(const DeferredAudioDevice&) = delete;
  DeferredAudioDevice& operator=(const DeferredAudioDevice&) = delete;

  bool IsNull() const override { return !device_; }
  int SampleRate() const override;
  std::string Description() const override;
  void Update(double realDeltaSeconds) override;
  void SetPaused(bool paused) override;
  bool Paused() const override { return paused_; }

  // True until the attempt to open the card has ended and an Update has taken its result.
  bool Opening() const { return opening_; }

 private:
  void TakeOpenedDevice();

  AudioMixer& mixer_;
  NullAudioDevice fallback_;
  std::unique_ptr<SdlAudioDevice> device_;
  // Written by the opening thread before it sets `opened_`; read by the main thread after.
  std::unique_ptr<SdlAudioDevice> openedDevice_;
  std::string openError_;
  std::atomic<bool> opened_{false};
  std::thread opener_;
  bool opening_ = true;
  bool paused_ = false;
};

}  // namespace glimmer
