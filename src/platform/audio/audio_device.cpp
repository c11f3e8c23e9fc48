/*
 * Picks the mixer's output: the null device when headless, otherwise a deferred device, with the
 * caller owning whichever is made.
 */
#include "platform/audio/audio_device.h"

#include "platform/audio/deferred_audio_device.h"
#include "platform/audio/null_audio_device.h"
#include "platform/core/log.h"

namespace glimmer {

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault(bool headless, AudioMixer& mixer) {
  if (!headless) return std::make_unique<DeferredAudioDevice>(mixer);
  Log::Info("Audio: headless; sound goes to the null device");
  return std::make_unique<NullAudioDevice>(mixer);
}

}  // namespace glimmer
