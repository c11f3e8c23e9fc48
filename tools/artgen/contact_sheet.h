#pragma once

#include <filesystem>
#include <vector>

namespace glimmer::art {

// Lays every PNG under a folder out on one labelled sheet over a checkerboard, so a person can
// review all generated art at a glance. A development aid; the build does not run it.
class ContactSheet {
 public:
  // Pictures are scaled down to fit `cell` pixels; returns false if nothing could be written.
  static bool Write(const std::filesystem::path& folder, const std::filesystem::path& output,
                    int cell = 128, int columns = 10);
};

}  // namespace glimmer::art
