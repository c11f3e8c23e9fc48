#pragma once

// Shared by the fuzz targets: each defines LLVMFuzzerTestOneInput, built against libFuzzer by
// `make fuzz` and against replay_main.cpp (every file of the given folders once) for the suite.

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/assets/packaged_resources.h"
#include "platform/core/log.h"

namespace glimmer::fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) { return {data, size}; }

// Folders removed when the process ends normally (a crashing input leaves them for a look).
inline void RemoveAtExit(const std::filesystem::path& folder) {
  static struct Folders {
    std::vector<std::filesystem::path> paths;
    ~Folders() {
      for (const auto& path : paths) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
      }
    }
  } folders;
  folders.paths.push_back(folder);
}

// A folder of this process's own, made once and reused by every input.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("glimmer-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    RemoveAtExit(path);
    return path;
  }();
  return folder;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Thousands of inputs a second must not each print their refusal.
inline void QuietLog() {
  static const bool quiet = [] {
    Log::SetThreshold(LogLevel::Error);
    return true;
  }();
  (void)quiet;
}

// The game's generated resources: the build's own, or (for a fuzz build, which generates no
// content) the folder named by GLIMMER_FUZZ_RESOURCES.
inline void UseGeneratedResources() {
  if (const char* folder = std::getenv("GLIMMER_FUZZ_RESOURCES"); folder && *folder) {
    PackagedResources::Instance().SetRoot(folder);
  }
}

// The input cut at the first `separator` byte into two parts (the second empty if there is none).
inline std::pair<std::string_view, std::string_view> SplitOnce(std::string_view text, char separator) {
  const std::size_t at = text.find(separator);
  if (at == std::string_view::npos) return {text, {}};
  return {text.substr(0, at), text.substr(at + 1)};
}

}  // namespace glimmer::fuzz
