#pragma once

#include <cstdint>
#include <vector>

namespace glimmer {

// PCM as the decoders hand it over: interleaved signed 16-bit frames of one or two channels.
struct DecodedAudio {
  int sampleRate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;
};

// Decoders refuse anything longer, whatever a header claims: about 23 minutes at 48 kHz.
inline constexpr std::int64_t kMaxDecodedFrames = std::int64_t{1} << 26;
inline constexpr int kMinSampleRate = 1000;
inline constexpr int kMaxSampleRate = 384000;

}  // namespace glimmer
