#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/audio/decoded_audio.h"

namespace glimmer {

// Ogg Vorbis through libvorbisfile, read from memory. Mono or stereo; a chained stream whose
// links change the channel count or the rate is refused.
class VorbisDecoder {
 public:
  static std::optional<DecodedAudio> Decode(std::span<const std::uint8_t> bytes, std::string* error);
  // "OggS" at the start.
  static bool LooksLikeOgg(std::span<const std::uint8_t> bytes);
};

}  // namespace glimmer
