#include "platform/audio/sdl_audio_device.h"

namespace glimmer {

namespace {

constexpr int kRequestedBufferFrames = 1024;  // about 21 ms at 48 kHz

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer, std::string* error, bool start) {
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
