#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace glimmer {

// Packaged sounds by resource path: "Sounds/sfx02_correct_choice" is
// <resource root>/Sounds/sfx02_correct_choice.wav, or .ogg when there is no .wav.
// Loads are cached, so every caller of one path shares one decoded clip.
class AudioClips {
 public:
  // nullptr (and a warning in the log) when the sound is missing, corrupt or the path is refused
  // (absolute, "..", backslashes). Failures are not cached: a later call tries again.
  static std::shared_ptr<AudioClip> Load(std::string_view path);

  // Starts as the build's resource directory. Switching drops the cache.
  static void SetResourceRoot(std::filesystem::path root);
  static std::filesystem::path ResourceRoot();

  // Drops every cached clip that only the cache holds; returns how many.
  static int UnloadUnused();
  static int CachedCount();
};

}  // namespace glimmer
