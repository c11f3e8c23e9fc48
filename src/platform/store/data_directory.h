#pragma once

#include <filesystem>
#include <optional>

namespace glimmer {

// The app's persistent data directory (preferences, downloaded packages, the profile picture).
class DataDirectory {
 public:
  // The override if given, else $XDG_DATA_HOME/glimmerdown, else $HOME/.local/share/glimmerdown.
  // Relative or empty environment values are ignored, as the XDG rules ask; without any home the
  // account's home from the password database is used, and failing that the temporary directory.
  static std::filesystem::path Resolve(std::optional<std::filesystem::path> overrideDir);
};

}  // namespace glimmer
