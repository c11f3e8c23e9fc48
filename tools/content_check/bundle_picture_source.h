#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "picture_source.h"

struct zip;

namespace glimmer::content {

// Pictures stored as "<name>.png" entries of a picture bundle (a zip archive), read straight
// from the file the package server hands out.
class BundlePictureSource : public PictureSource {
 public:
  // nullptr and the reason in `error` when the bundle does not open.
  static std::unique_ptr<BundlePictureSource> Open(const std::filesystem::path& bundle,
                                                   std::string* error);
  ~BundlePictureSource() override;
  BundlePictureSource(const BundlePictureSource&) = delete;
  BundlePictureSource& operator=(const BundlePictureSource&) = delete;

  std::optional<std::string> ReadPng(std::string_view name, std::string* error) const override;

 private:
  explicit BundlePictureSource(zip* archive) : archive_(archive) {}
  zip* archive_;
  // libzip archives are not safe to read from two threads at once.
  mutable std::mutex mutex_;
};

}  // namespace glimmer::content
