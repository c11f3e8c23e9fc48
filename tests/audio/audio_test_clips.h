#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace glimmer::test {

// A clip holding one value throughout, so mixed output can be checked exactly: 8192 is 0.25.
inline std::shared_ptr<AudioClip> ConstantClip(std::int16_t value, std::int64_t frames, int rate = 48000,
                                               int channels = 1, std::string name = "constant") {
  return std::make_shared<AudioClip>(std::move(name), rate, channels,
                                     std::vector<std::int16_t>(static_cast<std::size_t>(frames * channels), value));
}

}  // namespace glimmer::test
