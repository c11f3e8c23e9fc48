#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace glimmer::content {

// What the build's generated content weighs on disk: every regular file under a folder, in
// bytes (the size of each file, not the blocks it takes), as the content budget counts it.
struct ContentSize {
  std::uintmax_t bytes = 0;
  std::size_t files = 0;

  // Nothing (0 bytes, 0 files) for a folder that does not exist; links are not followed.
  static ContentSize Of(const std::filesystem::path& folder);
  // "150123456 bytes (150.1 MB) in 944 files".
  std::string Describe() const;
};

}  // namespace glimmer::content
