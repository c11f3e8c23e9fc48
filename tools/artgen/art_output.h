#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "art_surface.h"

namespace glimmer::art {

// Writes generated pictures under the packaged-resource folder by resource path: the resource
// "Sprites/zoomIn" is the file <root>/Sprites/zoomIn.png. A picture that cannot be written is a
// build failure, so Save throws.
class ArtOutput {
 public:
  explicit ArtOutput(std::filesystem::path root) : root_(std::move(root)) {}

  void Save(const ArtSurface& picture, std::string_view resourcePath);
  // A text file at <root>/<relativeFile>, written whole through a rename.
  void SaveText(std::string_view relativeFile, const std::string& content);

  int SavedCount() const { return saved_; }

 private:
  std::filesystem::path root_;
  int saved_ = 0;
};

}  // namespace glimmer::art
