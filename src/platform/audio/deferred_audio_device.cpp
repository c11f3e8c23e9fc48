/*
 * Runs the slow opening of the SDL output on a worker thread while the null device keeps the mixer
 * moving. The worker stores its result and then sets an atomic flag; an Update that sees the flag
 * joins the thread, takes the device and forwards to it from then on. If opening failed, the null
 * device stays in use.
 */
#include "platform/audio/deferred_audio_device.h"

#include "platform/core/log.h"

namespace glimmer {

DeferredAudioDevice::DeferredAudioDevice(AudioMixer& mixer) : mixer_(mixer), fallback_(mixer) {
  opener_ = std::thread([this] {
    // Left paused, so the card's callback does not pull from the mixer while the fallback still
    // advances it.
    openedDevice_ = SdlAudioDevice::Open(mixer_, &openError_, /*start=*/false);
    opened_.store(true, std::memory_order_release);
  });
}

DeferredAudioDevice::~DeferredAudioDevice() {
  if (opener_.joinable()) opener_.join();
}

int DeferredAudioDevice::SampleRate() const { return device_ ? device_->SampleRate() : fallback_.SampleRate(); }

std::string DeferredAudioDevice::Description() const {
  if (device_) return device_->Description();
  if (opening_) return "opening the sound output; until then " + fallback_.Description();
  return fallback_.Description();
}

void DeferredAudioDevice::TakeOpenedDevice() {
  opener_.join();
  opening_ = false;
  if (!openedDevice_) {
    Log::Warning("Audio: no sound output (", openError_, "); sound goes to the null device");
    return;
  }
  device_ = std::move(openedDevice_);
  // From here on the card's thread moves the mixer on, and the frame clock no longer does.
  device_->SetPaused(paused_);
  Log::Info("Audio: ", device_->Description());
}

void DeferredAudioDevice::Update(double realDeltaSeconds) {
  if (opening_ && opened_.load(std::memory_order_acquire)) TakeOpenedDevice();
  if (device_) device_->Update(realDeltaSeconds);
  else fallback_.Update(realDeltaSeconds);
}

void DeferredAudioDevice::SetPaused(bool paused) {
  paused_ = paused;
  if (device_) device_->SetPaused(paused);
  else fallback_.SetPaused(paused);
}

}  // namespace glimmer
