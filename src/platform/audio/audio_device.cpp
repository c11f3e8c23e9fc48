#include "platform/audio/audio_device.h"

#include "platform/audio/null_audio_device.h"
#include "platform/audio/sdl_audio_device.h"
#include "platform/core/log.h"

namespace glimmer {

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault(bool headless, AudioMixer& mixer) {
  if (!headless) {
    std::string error;
    if (auto device = SdlAudioDevice::Open(mixer, &error)) {
      Log::Info("Audio: ", device->Description());
      return device;
    }
    Log::Warning("Audio: no sound output (", error, "); sound goes to the null device");
  } else {
    Log::Info("Audio: headless; sound goes to the null device");
  }
  return std::make_unique<NullAudioDevice>(mixer);
}

}  // namespace glimmer
