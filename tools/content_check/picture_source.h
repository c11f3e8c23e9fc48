#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glimmer::content {

// Where a package's level pictures and thumbnails are read from: a folder of "<name>.png" files
// (the packaged resources) or a picture bundle (a downloadable package). Reads may come from
// several checker threads at once.
class PictureSource {
 public:
  virtual ~PictureSource() = default;
  // The PNG bytes of picture `name` ("7", "1007"), or nullopt with the reason in `error`.
  virtual std::optional<std::string> ReadPng(std::string_view name, std::string* error) const = 0;
};

}  // namespace glimmer::content
