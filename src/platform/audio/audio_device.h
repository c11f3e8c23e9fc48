#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_mixer.h"

namespace glimmer {

// Where the mixer's output goes. The program opens one at start-up and calls Update once per
// frame; the device decides how the mixer is driven (an audio thread, or the frame clock).
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // The sound card through SDL, opened without holding up the caller (DeferredAudioDevice), or
  // the null device when `headless` or when no sound output can be opened (a machine without
  // one): the game always gets a device, and says which in the log.
  static std::unique_ptr<AudioDevice> OpenDefault(bool headless, AudioMixer& mixer = AudioMixer::Instance());

  // True for the device that plays nothing.
  virtual bool IsNull() const = 0;
  virtual int SampleRate() const = 0;
  virtual std::string Description() const = 0;
  // Once per frame with the frame's real seconds.
  virtual void Update(double realDeltaSeconds) = 0;
  // While paused (the app in the background) nothing is heard and play positions stand still.
  virtual void SetPaused(bool paused) = 0;
  virtual bool Paused() const = 0;
};

}  // namespace glimmer
