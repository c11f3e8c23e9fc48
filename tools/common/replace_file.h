#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace glimmer::content {

// Writes `bytes` beside `path` and renames over it, so an interrupted tool never leaves a
// half-written file for the next build step to trust.
inline bool ReplaceFile(const std::filesystem::path& path, const std::string& bytes) {
  const std::filesystem::path partial = path.string() + ".partial";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) return false;
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  return !error;
}

}  // namespace glimmer::content
