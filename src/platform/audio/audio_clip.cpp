/*
 * Builds audio clips from float samples, encoded bytes or files. A clip either owns interleaved
 * 16-bit samples or, for a long Ogg file, shares the encoded bytes and knows only its format and
 * length. LoadFile chooses between the two, and what it does not stream goes through FromBytes,
 * which picks a decoder by content. Load failures return null with a reason, while invalid
 * constructor arguments throw.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/audio/decoded_audio.h"
#include "platform/audio/vorbis_decoder.h"
#include "platform/audio/vorbis_stream.h"
#include "platform/audio/wav_decoder.h"

namespace glimmer {

namespace {

// No sound the game ships comes near this; anything larger is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{256} << 20;

// Callers may pass a null `error` when they do not want the reason.
void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
  if (sampleRate_ <= 0) throw std::invalid_argument("AudioClip: sample rate must be positive");
  if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("AudioClip: one or two channels");
  // Drops an incomplete last frame: 7 stereo samples become 6, which makes 3 frames. The channel
  // check has to come first, since this divides by the count.
  samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
  frameCount_ = static_cast<std::int64_t>(samples_.size()) / channels_;
}

// Leaves samples_ empty; the length comes from the caller because nothing is decoded here.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::int64_t frames,
                     std::shared_ptr<const std::vector<std::uint8_t>> encoded)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frameCount_(frames),
      encoded_(std::move(encoded)) {
  if (sampleRate_ <= 0) throw std::invalid_argument("AudioClip: sample rate must be positive");
  if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("AudioClip: one or two channels");
  if (!encoded_ || frameCount_ <= 0) throw std::invalid_argument("AudioClip: a streamed clip needs its stream");
}

// Does no bounds check, so the clip must hold decoded samples and both arguments must be in range.
// In stereo, frame 3 of channel 1 is index 3 * 2 + 1 = 7, and a stored 16384 reads as 0.5.
float AudioClip::SampleAt(std::int64_t frame, int channel) const {
  return samples_[static_cast<std::size_t>(frame * channels_ + channel)] * (1.0f / 32768.0f);
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, int sampleRate, int channels,
                                                std::span<const float> samples) {
  std::vector<std::int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float value) {
    // NaN is the one value unequal to itself. It becomes silence here because clamp would let it
    // through and lround has no meaningful result for it.
    if (!(value == value)) return std::int16_t{0};
    // Out-of-range input is clipped: 2.0 gives 32767 and -1.0 gives -32767, while 0.5 gives
    // 16383.5, rounded to 16384.
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
  });
  return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::span<const std::uint8_t> bytes,
                                                std::string* error) {
  std::optional<DecodedAudio> audio;
  if (WavDecoder::LooksLikeWav(bytes)) {
    audio = WavDecoder::Decode(bytes, error);
  } else if (VorbisDecoder::LooksLikeOgg(bytes)) {
    audio = VorbisDecoder::Decode(bytes, error);
  } else {
    SetError(error, "neither a WAV nor an Ogg file");
  }
  if (!audio) return nullptr;
  return std::make_shared<AudioClip>(std::move(name), audio->sampleRate, audio->channels,
                                     std::move(audio->samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& path, std::string* error) {
  std::error_code code;
  const std::uintmax_t size = std::filesystem::file_size(path, code);
  if (code) {
    SetError(error, path.string() + ": " + code.message());
    return nullptr;
  }
  if (size > kMaxFileBytes) {
    SetError(error, path.string() + ": too large (" + std::to_string(size) + " bytes)");
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A file that shrank after it was measured makes the read fall short, which sets the stream's
  // fail state and is reported here.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    SetError(error, path.string() + ": cannot be read");
    return nullptr;
  }
  std::string reason;
  std::shared_ptr<AudioClip> clip;
  if (VorbisDecoder::LooksLikeOgg(bytes)) {
    // A long tune is checked and measured now but decoded only as it plays.
    auto encoded = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    if (auto stream = VorbisStream::Open(encoded, &reason)) {
      const VorbisStream::Format format = stream->format();
      // Dividing as double keeps the fraction: 100000 frames at 44100 Hz last about 2.27 seconds,
      // not 2. A clip exactly at the limit is still decoded whole.
      if (static_cast<double>(format.frames) / format.sampleRate > kStreamAboveSeconds) {
        return std::make_shared<AudioClip>(path.stem().string(), format.sampleRate, format.channels, format.frames,
                                           std::move(encoded));
      }
    }
    // Reads through `encoded` because `bytes` was moved into it. Short tunes arrive here, and so
    // does a stream that did not open.
    clip = FromBytes(path.stem().string(), *encoded, &reason);
  } else {
    clip = FromBytes(path.stem().string(), bytes, &reason);
  }
  if (!clip) SetError(error, path.string() + ": " + reason);
  return clip;
}

}  // namespace glimmer
