#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/component.h"

namespace glimmer {

// Plays a clip on its scene object. The source has a play position that belongs to it, not to
// any one play: Play() starts the clip from there, SetTime() moves it, Stop() rewinds it to 0,
// and a clip that plays to its end leaves it at 0. Changing `clip` keeps the position (a position
// past the new clip's end plays from 0), so "set the position, switch the clip, play" resumes a
// tune where it was left.
//
// Hiding the object (or disabling the source) stops everything it plays but keeps the position
// reached, so the music can be read and resumed later; showing it again plays only with
// `playOnEnable`.
//
// The fields are read whenever the source acts and once per frame, so changing them while a
// clip plays takes effect at once (volume, mute, loop) or stops the play (a new clip).
class AudioSource : public Component {
 public:
  explicit AudioSource(AudioMixer& mixer = AudioMixer::Instance());
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1
  bool loop = false;
  bool mute = false;
  bool playOnEnable = false;

  // Starts the clip from the play position, at once (a pending delay or a pause ends).
  // Nothing happens without a clip or while the source is not active and enabled.
  void Play();
  // As Play, after `seconds` of output time.
  void PlayDelayed(double seconds);
  // Plays `oneShot` once over whatever plays, at volume * volumeScale, on a voice of its own
  // that has no position. Stop, Pause and hiding the object act on it too.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  // Stops the clip and every one-shot; the position goes back to 0.
  void Stop();
  void Pause();
  void UnPause();
  // The clip plays (or waits out its delay); not while paused; one-shots do not count.
  bool IsPlaying() const;
  // Seconds into the clip.
  double Time() const;
  // When the clip now playing was first mixed into a sound output (see AudioVoiceState).
  std::optional<std::chrono::steady_clock::time_point> FirstHeard() const;
  void SetTime(double seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    AudioVoiceId voice;
    float volumeScale;
  };

  // Brings the voices in line with the fields and forgets voices that have ended.
  void Sync();
  void StartVoice(double delaySeconds);
  void StopVoices();
  float EffectiveVolume() const;
  bool CanPlay() const;

  AudioMixer& mixer_;
  AudioVoiceId voice_;
  std::shared_ptr<AudioClip> voiceClip_;  // the clip `voice_` plays
  std::vector<OneShot> oneShots_;
  double position_ = 0;  // while no voice plays the clip
  bool paused_ = false;
};

}  // namespace glimmer
