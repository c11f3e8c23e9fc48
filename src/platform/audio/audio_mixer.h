#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/audio/audio_clip.h"
#include "platform/audio/vorbis_stream.h"

namespace glimmer {

// Names one voice of the mixer. A stopped or finished voice's id stays dead even after its slot
// is reused, so holders can ask about it safely.
struct AudioVoiceId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const AudioVoiceId&) const = default;
};

struct AudioVoiceStart {
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;
  bool loop = false;
  bool muted = false;
  // Seconds into the clip; past the end, a looping voice wraps and any other ends at once.
  double startSeconds = 0;
  // Output seconds of silence before the clip starts.
  double delaySeconds = 0;
};

struct AudioVoiceState {
  double position = 0;   // seconds into the clip
  bool waiting = false;  // the start delay has not run out yet
  bool paused = false;
  // When the voice was first mixed into a sound output with some volume: when it began to be
  // heard. Never while only advanced without output (no sound card, or before it is open).
  std::optional<std::chrono::steady_clock::time_point> firstHeard;
};

// Mixes every playing voice into interleaved stereo float frames at the output rate.
//
// Clips keep their own rate; each voice steps through its clip by clipRate/outputRate frames
// per output frame, counted exactly in integers (a whole clip frame plus a remainder in
// 1/outputRate), so play positions never drift however long a voice plays, and mixing N frames
// or advancing by N frames without output lands on the very same position.
//
// The main thread starts, changes and asks about voices; the output device's thread calls Mix.
// Both take one mutex held only for the length of a call; nothing in Mix allocates or frees.
// A streamed clip is decoded inside Mix, a window of kStreamWindowFrames at a time, by the
// voice's own reader (made in Start, on the caller's thread); voices that are silent or advanced
// without output only move their position, and decode nothing.
class AudioMixer {
 public:
  static constexpr int kDefaultOutputRate = 48000;
  static constexpr int kOutputChannels = 2;
  static constexpr int kMaxVoices = 64;
  static constexpr int kStreamWindowFrames = 4096;

  // The process-wide mixer the devices and audio sources use.
  static AudioMixer& Instance();

  explicit AudioMixer(int outputRate = kDefaultOutputRate);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;
  ~AudioMixer();

  int OutputRate() const;
  // The device's rate; voices keep their positions.
  void SetOutputRate(int framesPerSecond);
  float MasterVolume() const;
  void SetMasterVolume(float volume);

  // An empty id when there is no clip or all kMaxVoices voices are busy.
  AudioVoiceId Start(const AudioVoiceStart& start);
  void Stop(AudioVoiceId id);
  void StopAll();
  void SetPaused(AudioVoiceId id, bool paused);
  void SetVolume(AudioVoiceId id, float volume);
  void SetLoop(AudioVoiceId id, bool loop);
  void SetMuted(AudioVoiceId id, bool muted);
  void Seek(AudioVoiceId id, double seconds);
  // Drops what is left of the start delay and un-pauses.
  void StartNow(AudioVoiceId id);
  // nullopt once the voice was stopped or has played to its end.
  std::optional<AudioVoiceState> State(AudioVoiceId id) const;
  int ActiveVoiceCount() const;

  // Writes `frames` stereo frames (2 * frames floats) and advances every voice by them.
  void Mix(float* out, int frames);
  // Advances every voice exactly as Mix would, without producing sound.
  void AdvanceFrames(std::int64_t frames);
  // Real seconds, converted to frames; the fractions left over carry to the next call, so
  // per-frame calls stay in step with real time.
  void AdvanceWithoutOutput(double seconds);
  // Frames mixed or advanced since construction.
  std::int64_t FramesElapsed() const;

 private:
  struct Voice {
    std::uint32_t generation = 0;
    bool inUse = false;
    bool finished = false;  // ended during Mix; its clip is let go of on the main thread
    std::shared_ptr<const AudioClip> clip;
    const std::int16_t* samples = nullptr;
    int channels = 1;
    int clipRate = 1;
    std::int64_t clipFrames = 0;
    std::int64_t index = 0;     // whole clip frames
    std::int64_t fraction = 0;  // remainder, in 1/outputRate of a clip frame
    std::int64_t delayFrames = 0;
    float volume = 1;
    bool loop = false;
    bool muted = false;
    bool paused = false;
    // Streamed clips: the reader, the decoded window (frames windowStart onwards) and the clip's
    // first frame, which a looping resampler blends into at the very end.
    std::unique_ptr<VorbisStream> stream;
    std::vector<std::int16_t> window;
    std::int64_t windowStart = 0;
    std::int64_t windowFrames = 0;
    std::int16_t firstFrame[2] = {0, 0};
    std::optional<std::chrono::steady_clock::time_point> firstHeard;
  };

  Voice* Find(AudioVoiceId id);
  const Voice* Find(AudioVoiceId id) const;
  void SeekVoice(Voice& voice, double seconds) const;
  double PositionOf(const Voice& voice) const;
  void ReleaseFinished();
  // Moves the voice by `frames` output frames; false once it has ended.
  bool AdvanceVoice(Voice& voice, std::int64_t frames) const;
  void AdvanceFramesLocked(std::int64_t frames);
  // Makes the streamed voice's window hold frame `index` and, where it exists, index + 1.
  void FillWindow(Voice& voice, std::int64_t index) const;
  // The clip's frames from `index` on, and how many of them are at hand.
  const std::int16_t* FramesAt(Voice& voice, std::int64_t index, std::int64_t* available) const;
  void RenderVoice(Voice& voice, float* out, int frames) const;
  void RenderSameRate(Voice& voice, float* out, int frames, float gain) const;
  void RenderResampled(Voice& voice, float* out, int frames, float gain) const;

  mutable std::mutex mutex_;
  int outputRate_;
  float masterVolume_ = 1;
  double pendingFrames_ = 0;
  std::int64_t framesElapsed_ = 0;
  std::array<Voice, kMaxVoices> voices_{};
};

}  // namespace glimmer
