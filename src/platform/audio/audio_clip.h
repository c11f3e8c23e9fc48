#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace glimmer {

// A sound: interleaved signed 16-bit PCM, mono or stereo, at the rate it was made with. The mixer
// converts the rate as it plays, so one clip serves any output device. Short sounds are decoded
// whole; a long Ogg tune keeps only its compressed bytes and each voice that plays it decodes a
// window at a time (Streamed()). Clips are immutable once made and shared between the sources
// and voices that play them.
class AudioClip {
 public:
  // Ogg files longer than this are streamed rather than decoded at load.
  static constexpr double kStreamAboveSeconds = 8.0;

  AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
  // A streamed clip of `frames` frames in the given Ogg Vorbis bytes.
  AudioClip(std::string name, int sampleRate, int channels, std::int64_t frames,
            std::shared_ptr<const std::vector<std::uint8_t>> encoded);

  // WAV or Ogg Vorbis, told apart by their first bytes. nullptr and a reason in `error` when
  // the file is missing, unreadable, too large or not a sound we decode. Named after the file's stem.
  static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& path, std::string* error);
  static std::shared_ptr<AudioClip> FromBytes(std::string name, std::span<const std::uint8_t> bytes,
                                              std::string* error);
  // Float samples in -1..1 (clamped), interleaved.
  static std::shared_ptr<AudioClip> FromFloat(std::string name, int sampleRate, int channels,
                                              std::span<const float> samples);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  std::int64_t FrameCount() const { return frameCount_; }
  // Seconds.
  double Length() const { return static_cast<double>(frameCount_) / sampleRate_; }
  bool Streamed() const { return encoded_ != nullptr; }
  // Empty for a streamed clip.
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  // The compressed bytes of a streamed clip, else nullptr.
  const std::shared_ptr<const std::vector<std::uint8_t>>& Encoded() const { return encoded_; }
  // One sample as -1..1; decoded clips only.
  float SampleAt(std::int64_t frame, int channel) const;

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::int64_t frameCount_;
  std::vector<std::int16_t> samples_;
  std::shared_ptr<const std::vector<std::uint8_t>> encoded_;
};

}  // namespace glimmer
