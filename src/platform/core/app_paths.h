#pragma once

#include <filesystem>

namespace glimmer {

// The app's persistent data directory (the store, package folders, the profile picture).
// The program sets it once at start-up; tests point it at a temporary folder.
class AppPaths {
 public:
  static const std::filesystem::path& PersistentDataPath() { return persistentDataPath_; }
  static void SetPersistentDataPath(std::filesystem::path path) { persistentDataPath_ = std::move(path); }

 private:
  static inline std::filesystem::path persistentDataPath_ = ".";
};

}  // namespace glimmer
