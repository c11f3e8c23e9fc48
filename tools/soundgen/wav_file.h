#pragma once

#include <filesystem>

#include "signal.h"

namespace glimmer::sound {

// 16-bit PCM mono WAV at kSampleRate, written through a temporary file and a rename.
class WavFile {
 public:
  static bool Write(const std::filesystem::path& path, const Signal& signal);
};

}  // namespace glimmer::sound
