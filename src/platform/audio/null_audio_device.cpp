/*
 * Advances the mixer by the time passed to Update unless paused, and reports the mixer's own
 * output rate as its sample rate.
 */
#include "platform/audio/null_audio_device.h"

namespace glimmer {

NullAudioDevice::NullAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}

int NullAudioDevice::SampleRate() const { return mixer_.OutputRate(); }

std::string NullAudioDevice::Description() const {
  return "null audio device (" + std::to_string(mixer_.OutputRate()) + " Hz, no output)";
}

void NullAudioDevice::Update(double realDeltaSeconds) {
  if (!paused_) mixer_.AdvanceWithoutOutput(realDeltaSeconds);
}

}  // namespace glimmer
