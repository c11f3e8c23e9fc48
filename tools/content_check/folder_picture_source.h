/*
 * Serves pictures from one folder, whose path is taken at construction and joined with the
 * picture's name on each ReadPng call.
 */
#pragma once

#include <filesystem>

#include "picture_source.h"

namespace glimmer::content {

// Pictures stored as "<folder>/<name>.png".
class FolderPictureSource : public PictureSource {
 public:
  explicit FolderPictureSource(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::optional<std::string> ReadPng(std::string_view name, std::string* error) const override;

 private:
  std::filesystem::path folder_;
};

}  // namespace glimmer::content
