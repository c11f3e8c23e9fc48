/*
 * Keeps a fixed table of voices and moves each one through its clip, either adding its samples to
 * a stereo buffer or only counting its position. The public calls that touch voices take the
 * mutex, and the private helpers rely on it being held. Mix passes each running voice to
 * RenderVoice, which uses up the start delay and then chooses a silent advance, a same-rate copy
 * or interpolation. Both renderers get samples from FramesAt, which hides whether they come from
 * memory or a streamed window. A voice that ends is only flagged; a later Start, Stop or StopAll
 * releases its clip.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>

#include "platform/audio/decoded_audio.h"
#include "platform/core/log.h"

namespace glimmer {

namespace {

// Maps -32768 to exactly -1 and 32767 to just under 1.
constexpr float kSampleScale = 1.0f / 32768.0f;
// Below the knee the mix passes untouched; above it, tanh bends it smoothly towards 1 so that
// loud overlaps saturate instead of wrapping or clicking.
constexpr float kSoftClipKnee = 0.8f;
// Bulk advances go in pieces this long, which keeps frames * rate far from overflowing.
constexpr std::int64_t kAdvanceChunk = std::int64_t{1} << 30;
// A frame of the game never lasts an hour; longer requests are a stalled clock.
constexpr double kMaxAdvanceSeconds = 3600;

// Dividing by the range inside tanh and multiplying outside gives the curve slope 1 at the knee,
// so the two parts join without a corner. An input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.952.
float SoftClip(float x) {
  const float magnitude = std::fabs(x);
  if (magnitude <= kSoftClipKnee) return x;
  const float range = 1.0f - kSoftClipKnee;
  return std::copysign(kSoftClipKnee + range * std::tanh((magnitude - kSoftClipKnee) / range), x);
}

// NaN and infinity become silence and negatives become 0. There is no upper limit: a volume above
// 1 amplifies, and SoftClip bends the result.
float SanitizeVolume(float volume) { return std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f; }

// The slot sits in the low 32 bits and the generation in the high 32: slot 3, generation 2 is
// 0x0000000200000003. Find takes them apart the same way.
AudioVoiceId MakeId(std::size_t slot, std::uint32_t generation) {
  return AudioVoiceId{(static_cast<std::uint64_t>(generation) << 32) | static_cast<std::uint64_t>(slot)};
}

}  // namespace

AudioMixer& AudioMixer::Instance() {
  // Never destroyed: an output device's thread may still call Mix while statics are torn down.
  static AudioMixer* mixer = new AudioMixer();
  return *mixer;
}

AudioMixer::AudioMixer(int outputRate) : outputRate_(std::clamp(outputRate, kMinSampleRate, kMaxSampleRate)) {}

AudioMixer::~AudioMixer() = default;

int AudioMixer::OutputRate() const {
  std::lock_guard lock(mutex_);
  return outputRate_;
}

void AudioMixer::SetOutputRate(int framesPerSecond) {
  std::lock_guard lock(mutex_);
  const int rate = std::clamp(framesPerSecond, kMinSampleRate, kMaxSampleRate);
  if (rate == outputRate_) return;
  for (Voice& voice : voices_) {
    if (!voice.inUse) continue;
    // fraction counts in 1/outputRate_, so it must be rescaled with the rate: half a frame is
    // 24000 at 48000 and 22050 at 44100. Rounding down keeps it below the new rate. This has to
    // happen before outputRate_ changes.
    voice.fraction = voice.fraction * rate / outputRate_;
    // Keeps the remaining delay the same in seconds.
    voice.delayFrames = voice.delayFrames * rate / outputRate_;
  }
  // The carried part is less than one frame at the old rate, so it is dropped rather than
  // converted.
  pendingFrames_ = 0;
  outputRate_ = rate;
}

float AudioMixer::MasterVolume() const {
  std::lock_guard lock(mutex_);
  return masterVolume_;
}

void AudioMixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  masterVolume_ = SanitizeVolume(volume);
}

// A generation mismatch means the slot has been reused since the id was made. A finished voice
// counts as gone even while its slot still waits for ReleaseFinished. Callers hold the mutex, and
// the pointer is good only while they do.
AudioMixer::Voice* AudioMixer::Find(AudioVoiceId id) {
  const std::size_t slot = static_cast<std::size_t>(id.value & 0xFFFFFFFFu);
  if (!id || slot >= voices_.size()) return nullptr;
  Voice& voice = voices_[slot];
  if (!voice.inUse || voice.finished || voice.generation != static_cast<std::uint32_t>(id.value >> 32)) {
    return nullptr;
  }
  return &voice;
}

const AudioMixer::Voice* AudioMixer::Find(AudioVoiceId id) const {
  return const_cast<AudioMixer*>(this)->Find(id);
}

// Runs from Start and Stop rather than from Mix, so the last reference to a clip is not dropped on
// the output thread. The generation stays in the slot for the next Start to count on from.
void AudioMixer::ReleaseFinished() {
  for (Voice& voice : voices_) {
    if (voice.inUse && voice.finished) {
      voice.clip.reset();
      voice.stream.reset();
      voice.inUse = false;
      voice.finished = false;
    }
  }
}

AudioVoiceId AudioMixer::Start(const AudioVoiceStart& start) {
  if (!start.clip) return {};
  // A streamed clip's reader and window are made here, outside the lock the output thread waits on.
  std::unique_ptr<VorbisStream> stream;
  std::vector<std::int16_t> window;
  std::int16_t firstFrame[2] = {0, 0};
  if (start.clip->Streamed()) {
    std::string error;
    stream = VorbisStream::Open(start.clip->Encoded(), &error);
    if (!stream) {
      Log::Warning("AudioMixer: cannot stream \"", start.clip->Name(), "\": ", error);
      return {};
    }
    // One frame is decoded now for the loop blend in RenderResampled, which could otherwise get it
    // only by seeking back. The reader need not be rewound: FillWindow compares its position with
    // the frame it wants and seeks if they differ.
    std::int16_t head[2] = {0, 0};
    if (stream->Read(std::span<std::int16_t>(head, static_cast<std::size_t>(stream->format().channels))) == 1) {
      firstFrame[0] = head[0];
      firstFrame[1] = stream->format().channels == 2 ? head[1] : head[0];
    }
    // Sized to the full window here, so that FillWindow can write into it without allocating.
    window.resize(static_cast<std::size_t>(kStreamWindowFrames) * static_cast<std::size_t>(start.clip->Channels()));
  }
  std::lock_guard lock(mutex_);
  ReleaseFinished();
  auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.inUse; });
  if (free == voices_.end()) {
    Log::Warning("AudioMixer: all ", kMaxVoices, " voices are busy; \"", start.clip->Name(), "\" is not played");
    return {};
  }
  Voice& voice = *free;
  // Read before the slot is reset below, which would set it back to 0. On wrap-around 0 is
  // skipped, because slot 0 with generation 0 would make the empty id.
  std::uint32_t generation = voice.generation + 1;
  if (generation == 0) generation = 1;
  voice = Voice{};
  voice.generation = generation;
  voice.inUse = true;
  voice.clip = start.clip;
  // A bare pointer into the clip, valid only while voice.clip holds it. A streamed clip has no
  // samples here and is read through its window.
  voice.samples = start.clip->Samples().data();
  voice.channels = start.clip->Channels();
  voice.clipRate = start.clip->SampleRate();
  voice.clipFrames = start.clip->FrameCount();
  if (stream) {
    voice.stream = std::move(stream);
    voice.window = std::move(window);
    voice.windowStart = 0;
    voice.windowFrames = 0;
    voice.firstFrame[0] = firstFrame[0];
    voice.firstFrame[1] = firstFrame[1];
  }
  voice.volume = SanitizeVolume(start.volume);
  voice.loop = start.loop;
  voice.muted = start.muted;
  const double delay = std::isfinite(start.delaySeconds) ? std::clamp(start.delaySeconds, 0.0, kMaxAdvanceSeconds) : 0.0;
  // Delay is counted in output frames, not clip frames: 0.5 s at 48000 is 24000.
  voice.delayFrames = std::llround(delay * outputRate_);
  // Comes last because it reads the rate, length and loop flag set above. A start at or past the
  // end of a clip that does not loop finishes the voice here, so the id returned is already dead
  // to State.
  SeekVoice(voice, start.startSeconds);
  return MakeId(static_cast<std::size_t>(free - voices_.begin()), generation);
}

void AudioMixer::Stop(AudioVoiceId id) {
  std::lock_guard lock(mutex_);
  if (Voice* voice = Find(id)) {
    voice->clip.reset();
    voice->stream.reset();
    voice->inUse = false;
  }
  ReleaseFinished();
}

void AudioMixer::StopAll() {
  std::lock_guard lock(mutex_);
  // Takes in finished voices too. Generations are left alone, so ids handed out earlier stay dead
  // once their slots are reused.
  for (Voice& voice : voices_) {
    voice.clip.reset();
    voice.stream.reset();
    voice.inUse = false;
    voice.finished = false;
  }
}

void AudioMixer::SetPaused(AudioVoiceId id, bool paused) {
  std::lock_guard lock(mutex_);
  if (Voice* voice = Find(id)) voice->paused = paused;
}

void AudioMixer::SetVolume(AudioVoiceId id, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* voice = Find(id)) voice->volume = SanitizeVolume(volume);
}

void AudioMixer::SetLoop(AudioVoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* voice = Find(id)) voice->loop = loop;
}

void AudioMixer::SetMuted(AudioVoiceId id, bool muted) {
  std::lock_guard lock(mutex_);
  if (Voice* voice = Find(id)) voice->muted = muted;
}

void AudioMixer::Seek(AudioVoiceId id, double seconds) {
  std::lock_guard lock(mutex_);
  if (Voice* voice = Find(id)) SeekVoice(*voice, seconds);
}

void AudioMixer::StartNow(AudioVoiceId id) {
  std::lock_guard lock(mutex_);
  if (Voice* voice = Find(id)) {
    voice->delayFrames = 0;
    voice->paused = false;
  }
}

std::optional<AudioVoiceState> AudioMixer::State(AudioVoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* voice = Find(id);
  if (!voice) return std::nullopt;
  return AudioVoiceState{PositionOf(*voice), voice->delayFrames > 0, voice->paused, voice->firstHeard};
}

int AudioMixer::ActiveVoiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.inUse && !v.finished; }));
}

std::int64_t AudioMixer::FramesElapsed() const {
  std::lock_guard lock(mutex_);
  return framesElapsed_;
}

double AudioMixer::PositionOf(const Voice& voice) const {
  // At output rate 48000 and clip rate 44100, index 22050 with fraction 24000 is frame 22050.5, or
  // about 0.50001 s.
  return (static_cast<double>(voice.index) + static_cast<double>(voice.fraction) / outputRate_) / voice.clipRate;
}

// Splits a time into whole frames and a remainder in 1/outputRate_: at clip rate 44100 and output
// rate 48000, 1.00001 s is frame 44100.441, so index 44100 and fraction 21168. Negative and
// non-finite times mean the start. It can set finished but never clears it.
void AudioMixer::SeekVoice(Voice& voice, double seconds) const {
  double exact = (std::isfinite(seconds) && seconds > 0) ? seconds * voice.clipRate : 0.0;
  const double length = static_cast<double>(voice.clipFrames);
  if (exact >= length) {
    // The empty clip is caught here because fmod by a length of 0 would give NaN.
    if (!voice.loop || voice.clipFrames == 0) {
      voice.index = voice.clipFrames;
      voice.fraction = 0;
      voice.finished = true;
      return;
    }
    // A looping 2 s clip asked for 3.5 s lands at 1.5 s.
    exact = std::fmod(exact, length);
  }
  voice.index = static_cast<std::int64_t>(exact);
  voice.fraction = std::llround((exact - static_cast<double>(voice.index)) * outputRate_);
  // Rounding can reach a whole frame: 0.99999 of a frame at 48000 is 47999.52, which rounds to
  // 48000. The carry keeps fraction below outputRate_, as the stepping code expects.
  if (voice.fraction >= outputRate_) {
    voice.fraction = 0;
    if (++voice.index >= voice.clipFrames) {
      if (voice.loop) voice.index = 0;
      else voice.finished = true;
    }
  }
}

bool AudioMixer::AdvanceVoice(Voice& voice, std::int64_t frames) const {
  // Delay uses up output frames first; only what is left moves the clip position.
  if (voice.delayFrames > 0) {
    const std::int64_t waited = std::min(voice.delayFrames, frames);
    voice.delayFrames -= waited;
    frames -= waited;
  }
  while (frames > 0 && !voice.finished) {
    const std::int64_t chunk = std::min(frames, kAdvanceChunk);
    frames -= chunk;
    if (voice.clipRate == outputRate_) {
      voice.index += chunk;
    } else {
      // Does in one step what RenderResampled does frame by frame. For a 44100 clip at 48000, 480
      // frames from fraction 0 give 480 * 44100 = 21168000, which is 441 whole clip frames and
      // remainder 0.
      const std::int64_t total = voice.fraction + chunk * (voice.clipRate % outputRate_);
      voice.index += chunk * (voice.clipRate / outputRate_) + total / outputRate_;
      voice.fraction = total % outputRate_;
    }
    if (voice.index >= voice.clipFrames) {
      if (voice.loop && voice.clipFrames > 0) {
        // Modulo, since one chunk can pass the end of a short clip many times.
        voice.index %= voice.clipFrames;
      } else {
        voice.finished = true;
      }
    }
  }
  return !voice.finished;
}

// Refills only when needed and moves the window forward to start at index. With 4096-frame windows
// over a 10000-frame clip, asking for 4095 keeps that frame, reads on from 4096 and leaves a
// window of 4095 to 8190.
void AudioMixer::FillWindow(Voice& voice, std::int64_t index) const {
  const int channels = voice.channels;
  const std::int64_t windowEnd = voice.windowStart + voice.windowFrames;
  const bool holds = index >= voice.windowStart && index < windowEnd;
  // Enough is at hand if the next frame is present too, or if index is the clip's last frame and
  // has no next.
  if (holds && (index + 1 < windowEnd || index + 1 >= voice.clipFrames)) return;
  std::int16_t* window = voice.window.data();
  std::int64_t kept = 0;
  if (holds) {
    // Only the window's last frame is still needed: keep it, so a resampler that blends it with the
    // next one (or stays on it) never seeks back; the rest follows on from where the reader is.
    std::memmove(window, window + (index - voice.windowStart) * channels, sizeof(std::int16_t) * channels);
    kept = 1;
  }
  const std::int64_t readFrom = index + kept;
  // Playing straight on finds the reader already in place; a seek is needed after a loop, a jump
  // or a silent stretch that moved only the position.
  bool positioned = voice.stream->Position() == readFrom || voice.stream->Seek(readFrom);
  std::int64_t got = 0;
  if (positioned) {
    const std::size_t room = static_cast<std::size_t>(kStreamWindowFrames - kept) * static_cast<std::size_t>(channels);
    got = voice.stream->Read(std::span<std::int16_t>(window + kept * channels, room));
  }
  // What the reader cannot give (damage, a failed seek, a stated length past the real end) plays as
  // silence rather than stopping the tune or repeating stale samples.
  const std::int64_t wanted = std::min<std::int64_t>(kStreamWindowFrames - kept, voice.clipFrames - readFrom);
  if (got < wanted) {
    std::fill(window + (kept + got) * channels, window + (kept + wanted) * channels, std::int16_t{0});
    // Moves the reader past the gap so the next window can follow on. The result is not needed, as
    // the next refill checks the position again.
    if (positioned) voice.stream->Seek(readFrom + wanted);
    got = wanted;
  }
  voice.windowStart = index;
  voice.windowFrames = kept + got;
}

// Needs index below clipFrames, and then at least one frame is available, which keeps
// RenderSameRate's loop moving. For a streamed voice the pointer holds only until the window is
// next refilled.
const std::int16_t* AudioMixer::FramesAt(Voice& voice, std::int64_t index, std::int64_t* available) const {
  if (!voice.stream) {
    *available = voice.clipFrames - index;
    return voice.samples + index * voice.channels;
  }
  FillWindow(voice, index);
  *available = voice.windowStart + voice.windowFrames - index;
  return voice.window.data() + (index - voice.windowStart) * voice.channels;
}

// Adds to the buffer in runs, each cut short by the end of the request, the clip or the window. A
// looping 1000-frame clip at index 800 fills 480 frames as 200, a wrap to 0, then 280. fraction is
// neither used nor changed at equal rates.
void AudioMixer::RenderSameRate(Voice& voice, float* out, int frames, float gain) const {
  const float scale = gain * kSampleScale;
  int done = 0;
  while (done < frames) {
    if (voice.index >= voice.clipFrames) {
      if (!voice.loop || voice.clipFrames == 0) {
        voice.finished = true;
        return;
      }
      voice.index %= voice.clipFrames;
    }
    std::int64_t available = 0;
    const std::int16_t* in = FramesAt(voice, voice.index, &available);
    const int count = static_cast<int>(std::min<std::int64_t>(frames - done, available));
    float* to = out + 2 * static_cast<std::size_t>(done);
    if (voice.channels == 1) {
      for (int i = 0; i < count; ++i) {
        const float value = in[i] * scale;
        to[2 * i] += value;
        to[2 * i + 1] += value;
      }
    } else {
      for (int i = 0; i < 2 * count; ++i) to[i] += in[i] * scale;
    }
    voice.index += count;
    done += count;
  }
}

// Steps by whole frames plus part/outputRate_ for each output frame: a 96000 clip at 44100 has
// whole 2 and part 7800.
void AudioMixer::RenderResampled(Voice& voice, float* out, int frames, float gain) const {
  const float scale = gain * kSampleScale;
  const float perFraction = 1.0f / static_cast<float>(outputRate_);
  const std::int64_t whole = voice.clipRate / outputRate_;
  const std::int64_t part = voice.clipRate % outputRate_;
  const int channels = voice.channels;
  for (int n = 0; n < frames; ++n) {
    if (voice.index >= voice.clipFrames) {
      if (!voice.loop || voice.clipFrames == 0) {
        voice.finished = true;
        return;
      }
      voice.index %= voice.clipFrames;
    }
    // Linear interpolation towards the next frame: the first one again when looping.
    std::int64_t available = 0;
    const std::int16_t* a = FramesAt(voice, voice.index, &available);
    // Without looping, the last frame blends with itself and so holds its value.
    const std::int16_t* b = a;
    if (voice.index + 1 < voice.clipFrames) {
      b = a + channels;  // the window always holds the next frame too
    } else if (voice.loop) {
      b = voice.stream ? voice.firstFrame : voice.samples;
    }
    const float t = static_cast<float>(voice.fraction) * perFraction;
    const float left = (a[0] + (b[0] - a[0]) * t) * scale;
    const float right = channels == 2 ? (a[1] + (b[1] - a[1]) * t) * scale : left;
    out[2 * n] += left;
    out[2 * n + 1] += right;
    voice.index += whole;
    voice.fraction += part;
    // One carry is enough because fraction and part are both below outputRate_. For 44100 at 48000
    // the fraction goes 0, 44100, then 88200 - 48000 = 40200 with index 1, so the third output
    // frame is read at 1.8375.
    if (voice.fraction >= outputRate_) {
      voice.fraction -= outputRate_;
      ++voice.index;
    }
  }
}

void AudioMixer::RenderVoice(Voice& voice, float* out, int frames) const {
  int start = 0;
  if (voice.delayFrames > 0) {
    // The delay may end inside this buffer: with 100 frames left of a 480-frame call, sound starts
    // at float 200 and lasts 380 frames.
    start = static_cast<int>(std::min<std::int64_t>(voice.delayFrames, frames));
    voice.delayFrames -= start;
  }
  const float gain = voice.muted ? 0.0f : voice.volume;
  // Stamped once, on the first call that gives the voice an audible gain past its delay. It is the
  // time of mixing, not of the sound leaving the device.
  if (gain != 0.0f && start < frames && !voice.firstHeard) voice.firstHeard = std::chrono::steady_clock::now();
  if (gain == 0.0f) {
    AdvanceVoice(voice, frames - start);  // silent, but the position moves on
  } else if (voice.clipRate == outputRate_) {
    RenderSameRate(voice, out + 2 * static_cast<std::size_t>(start), frames - start, gain);
  } else {
    RenderResampled(voice, out + 2 * static_cast<std::size_t>(start), frames - start, gain);
  }
  // A voice that has reached its end is over now, not on the next call.
  if (!voice.finished && voice.index >= voice.clipFrames) {
    if (voice.loop && voice.clipFrames > 0) {
      voice.index %= voice.clipFrames;
    } else {
      voice.finished = true;
    }
  }
}

void AudioMixer::Mix(float* out, int frames) {
  if (!out || frames <= 0) return;
  std::lock_guard lock(mutex_);
  // Voices add to the buffer, so it must start at zero; with nothing playing this is the silence
  // handed out.
  std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
  for (Voice& voice : voices_) {
    if (voice.inUse && !voice.finished && !voice.paused) RenderVoice(voice, out, frames);
  }
  const float master = masterVolume_;
  // Clipping comes after the sum and the master volume, so it acts on the final level.
  for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(frames); ++i) out[i] = SoftClip(out[i] * master);
  // Counts even when every voice is paused or there are none.
  framesElapsed_ += frames;
}

void AudioMixer::AdvanceFrames(std::int64_t frames) {
  std::lock_guard lock(mutex_);
  AdvanceFramesLocked(frames);
}

// Expects the mutex to be held. AdvanceWithoutOutput calls this and not AdvanceFrames, since
// locking the same std::mutex twice on one thread is not allowed.
void AudioMixer::AdvanceFramesLocked(std::int64_t frames) {
  if (frames <= 0) return;
  for (Voice& voice : voices_) {
    if (voice.inUse && !voice.finished && !voice.paused) AdvanceVoice(voice, frames);
  }
  framesElapsed_ += frames;
}

void AudioMixer::AdvanceWithoutOutput(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return;
  std::lock_guard lock(mutex_);
  pendingFrames_ += std::min(seconds, kMaxAdvanceSeconds) * outputRate_;
  const double whole = std::floor(pendingFrames_);
  // Keeps the part below one frame: two calls of 0.0101 s at 48000 are 484.8 frames each,
  // advancing 484 and then 485 with 0.6 left over.
  pendingFrames_ -= whole;
  AdvanceFramesLocked(static_cast<std::int64_t>(whole));
}

}  // namespace glimmer
