#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/audio/audio_device.h"

namespace glimmer {

// The sound card through SDL: stereo float frames, pulled by SDL's audio thread straight from
// the mixer. The mixer takes the rate the card offers.
class SdlAudioDevice : public AudioDevice {
 public:
  // nullptr and SDL's reason in `error` when SDL audio or the default output cannot be opened.
  // Unless `start`, the device is left paused (SetPaused(false) starts it).
  static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer, std::string* error, bool start = true);
  ~SdlAudioDevice() override;

  bool IsNull() const override { return false; }
  int SampleRate() const override { return sampleRate_; }
  std::string Description() const override;
  // SDL's thread drives the mixer; nothing to do per frame.
  void Update(double /*realDeltaSeconds*/) override {}
  void SetPaused(bool paused) override;
  bool Paused() const override { return paused_; }

 private:
  SdlAudioDevice(AudioMixer& mixer, SDL_AudioDeviceID device, int sampleRate, int bufferFrames);
  static void Callback(void* userdata, Uint8* stream, int length);

  AudioMixer& mixer_;
  SDL_AudioDeviceID device_;
  int sampleRate_;
  int bufferFrames_;
  bool paused_ = false;
};

}  // namespace glimmer
