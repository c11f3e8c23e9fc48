#include "platform/audio/sdl_audio_device.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "platform/core/log.h"

namespace glimmer {

namespace {

constexpr int kRequestedBufferFrames = 1024;  // about 21 ms at 48 kHz

// ALSA's error handler, as asoundlib.h declares it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);

void AlsaErrorToDebugLog(const char* file, int line, const char* function, int error, const char* format, ...) {
  char message[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  Log::Debug("ALSA ", file ? file : "?", ":", line, " (", function ? function : "?", ") ", message, " [", error, "]");
}

// Without a sound card ALSA prints a screenful of errors to stderr while SDL looks for one; the
// game says what came of it in one line, so ALSA's own lines go to the debug log. SDL loads the
// library at run time: this opens the same library and changes its handler, or does nothing
// where there is no ALSA.
void RouteAlsaErrorsToTheLog() {
  static const bool routed = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return false;  // kept open for the whole run, as SDL keeps it
    using SetHandler = int (*)(AlsaErrorHandler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    return set && set(&AlsaErrorToDebugLog) == 0;
  }();
  (void)routed;
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer, std::string* error, bool start) {
  RouteAlsaErrorsToTheLog();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = AudioMixer::kDefaultOutputRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = AudioMixer::kOutputChannels;
  wanted.samples = kRequestedBufferFrames;
  wanted.callback = &SdlAudioDevice::Callback;
  wanted.userdata = &mixer;
  SDL_AudioSpec obtained{};
  // Format and channel count stay as asked (SDL converts if it must); the rate may follow the card.
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    if (error) *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  mixer.SetOutputRate(obtained.freq);
  std::unique_ptr<SdlAudioDevice> result(new SdlAudioDevice(mixer, device, obtained.freq, obtained.samples));
  if (start) SDL_PauseAudioDevice(device, 0);
  else result->paused_ = true;
  return result;
}

SdlAudioDevice::SdlAudioDevice(AudioMixer& mixer, SDL_AudioDeviceID device, int sampleRate, int bufferFrames)
    : mixer_(mixer), device_(device), sampleRate_(sampleRate), bufferFrames_(bufferFrames) {}

SdlAudioDevice::~SdlAudioDevice() {
  // Closing waits for a running callback, so the mixer is never called after this.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioDevice::Description() const {
  const char* driver = SDL_GetCurrentAudioDriver();
  return std::string("SDL audio (") + (driver ? driver : "unknown driver") + ", " + std::to_string(sampleRate_) +
         " Hz, " + std::to_string(bufferFrames_) + "-frame buffer)";
}

void SdlAudioDevice::SetPaused(bool paused) {
  paused_ = paused;
  SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioDevice::Callback(void* userdata, Uint8* stream, int length) {
  constexpr int kFrameBytes = AudioMixer::kOutputChannels * static_cast<int>(sizeof(float));
  static_cast<AudioMixer*>(userdata)->Mix(reinterpret_cast<float*>(stream), length / kFrameBytes);
}

}  // namespace glimmer
