#pragma once

#include <filesystem>
#include <string>

namespace glimmer::content {

// The last step of every downloadable package, generated or built from photos: checks that the
// text bundle "<name>_txt" and the picture bundle "<name>" in `folder` open as the game opens
// them and that the picture bundle holds every level picture and thumbnail, then writes the
// bundle manifest "AssetBundles" that describes them.
class ServerPackage {
 public:
  static bool Complete(const std::filesystem::path& folder, const std::string& name,
                       std::string* error);
};

}  // namespace glimmer::content
