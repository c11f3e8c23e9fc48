#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/audio/decoded_audio.h"

namespace glimmer {

// RIFF/WAVE reader: integer PCM of 8 (unsigned), 16, 24 or 32 bits and IEEE float of 32 or 64
// bits, plain or in the extensible format, mono or stereo. Every size read from the file is
// checked against the bytes actually present, so a damaged file yields an error, never a crash
// or an allocation larger than the file itself.
class WavDecoder {
 public:
  static std::optional<DecodedAudio> Decode(std::span<const std::uint8_t> bytes, std::string* error);
  // "RIFF....WAVE" at the start.
  static bool LooksLikeWav(std::span<const std::uint8_t> bytes);
};

}  // namespace glimmer
