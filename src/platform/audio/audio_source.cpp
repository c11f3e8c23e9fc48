/*
 * Drives one main voice and a list of one-shot voices in the mixer from the source's public
 * settings. Sync, run each frame and at the start of most actions, drops voices that have ended,
 * stops the main one if its clip was swapped, and pushes volume, loop and mute to the rest.
 * position_ holds the place to start from while there is no main voice; while there is one, the
 * mixer's position counts.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace glimmer {

namespace {

double SanitizeSeconds(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

}  // namespace

AudioSource::AudioSource(AudioMixer& mixer) : mixer_(mixer) {}

AudioSource::~AudioSource() { StopVoices(); }

// Limited to 0..1, while the mixer itself accepts more; a one-shot's scale is multiplied in
// afterwards and can exceed 1.
float AudioSource::EffectiveVolume() const { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

bool AudioSource::CanPlay() const {
  if (IsActiveAndEnabled()) return true;
  Log::Debug("AudioSource: cannot play while disabled or hidden");
  return false;
}

void AudioSource::Sync() {
  if (voice_) {
    const auto state = mixer_.State(voice_);
    if (!state) {
      // Played to its end.
      voice_ = {};
      voiceClip_.reset();
      position_ = 0;
      paused_ = false;
    } else if (clip != voiceClip_) {
      // A new clip stops the old one; the position stays for the next Play.
      position_ = state->position;
      mixer_.Stop(voice_);
      voice_ = {};
      voiceClip_.reset();
    } else {
      mixer_.SetVolume(voice_, EffectiveVolume());
      mixer_.SetLoop(voice_, loop);
      mixer_.SetMuted(voice_, mute);
    }
  }
  // Goes before the loop below, so settings are sent only to one-shots still alive.
  std::erase_if(oneShots_, [this](const OneShot& shot) { return !mixer_.State(shot.voice); });
  for (const OneShot& shot : oneShots_) {
    mixer_.SetVolume(shot.voice, EffectiveVolume() * shot.volumeScale);
    mixer_.SetMuted(shot.voice, mute);
  }
  if (!voice_ && oneShots_.empty()) paused_ = false;
}

void AudioSource::StartVoice(double delaySeconds) {
  double start = position_;
  // A saved position at or past the clip's end starts over: 5 s kept from a longer clip becomes 0
  // on a 3 s one.
  if (!(start < clip->Length())) start = 0;
  AudioVoiceStart request;
  request.clip = clip;
  request.volume = EffectiveVolume();
  request.loop = loop;
  request.muted = mute;
  request.startSeconds = start;
  request.delaySeconds = delaySeconds;
  voice_ = mixer_.Start(request);
  // voice_ and voiceClip_ are set and cleared together; a refused start leaves both empty.
  voiceClip_ = voice_ ? clip : nullptr;
}

// Leaves position_ alone, so OnDisable can keep the place while Stop resets it.
void AudioSource::StopVoices() {
  if (voice_) mixer_.Stop(voice_);
  for (const OneShot& shot : oneShots_) mixer_.Stop(shot.voice);
  voice_ = {};
  voiceClip_.reset();
  oneShots_.clear();
}

void AudioSource::Play() {
  if (!clip || !CanPlay()) return;
  Sync();
  // Tested after Sync, which may have cleared the flag. This resumes paused one-shots as well.
  if (paused_) UnPause();
  if (voice_) {
    mixer_.StartNow(voice_);  // already under way: it goes on from where it is
    return;
  }
  StartVoice(0);
}

void AudioSource::PlayDelayed(double seconds) {
  if (!clip || !CanPlay()) return;
  Sync();
  if (paused_) UnPause();
  if (voice_) {
    // Saved before the stop, after which the mixer no longer knows the voice; the delayed start
    // goes on from here.
    if (const auto state = mixer_.State(voice_)) position_ = state->position;
    mixer_.Stop(voice_);
    voice_ = {};
    voiceClip_.reset();
  }
  StartVoice(SanitizeSeconds(seconds));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot || !CanPlay()) return;
  Sync();
  const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  AudioVoiceStart request;
  request.clip = std::move(oneShot);
  request.volume = EffectiveVolume() * scale;
  request.muted = mute;
  // The scale is kept because Sync works out the volume afresh each time.
  if (const AudioVoiceId id = mixer_.Start(request)) oneShots_.push_back({id, scale});
}

void AudioSource::Stop() {
  StopVoices();
  position_ = 0;
  paused_ = false;
}

void AudioSource::Pause() {
  // Clears out ended voices first, so a source with nothing left to pause is not marked paused.
  Sync();
  if (!voice_ && oneShots_.empty()) return;
  if (voice_) mixer_.SetPaused(voice_, true);
  for (const OneShot& shot : oneShots_) mixer_.SetPaused(shot.voice, true);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (voice_) mixer_.SetPaused(voice_, false);
  for (const OneShot& shot : oneShots_) mixer_.SetPaused(shot.voice, false);
}

// A voice still waiting out its delay counts as playing. A swapped clip reads as not playing even
// before Sync stops the old voice.
bool AudioSource::IsPlaying() const {
  if (!voice_ || clip != voiceClip_) return false;
  const auto state = mixer_.State(voice_);
  return state && !state->paused;
}

double AudioSource::Time() const {
  if (!voice_) return position_;
  const auto state = mixer_.State(voice_);
  // An ended voice reads 0, the value Sync will store.
  return state ? state->position : 0.0;
}

std::optional<std::chrono::steady_clock::time_point> AudioSource::FirstHeard() const {
  if (!voice_ || clip != voiceClip_) return std::nullopt;
  const auto state = mixer_.State(voice_);
  return state ? state->firstHeard : std::nullopt;
}

void AudioSource::SetTime(double seconds) {
  // Must come first: on a swapped clip Sync writes the old voice's position into position_, which
  // would overwrite the new time.
  Sync();
  position_ = SanitizeSeconds(seconds);
  if (voice_) mixer_.Seek(voice_, position_);
}

void AudioSource::OnEnable() {
  if (playOnEnable && clip) Play();
}

void AudioSource::OnDisable() {
  // Sets position_ to 0 if the voice has already ended; otherwise the place is saved below for the
  // next Play.
  Sync();
  if (voice_) {
    if (const auto state = mixer_.State(voice_)) position_ = state->position;
  }
  StopVoices();
  paused_ = false;
}

void AudioSource::OnFrame() { Sync(); }

void AudioSource::OnDestroy() { StopVoices(); }

}  // namespace glimmer
