#pragma once

#include <filesystem>

#include "signal.h"

namespace glimmer::sound {

// Stereo Ogg Vorbis at kSampleRate through libvorbisenc (variable bit rate by quality, -0.1 to 1).
class OggVorbisFile {
 public:
  static bool Write(const std::filesystem::path& path, const StereoSignal& signal, float quality);
};

}  // namespace glimmer::sound
