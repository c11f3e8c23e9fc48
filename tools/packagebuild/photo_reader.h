#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "rgb_image.h"

namespace glimmer::content {

// Reads a PNG or JPEG photo (by its contents, not its name). A JPEG is decoded at the smallest
// of 1/8, 1/4, 1/2 or full size that still covers minWidth x minHeight, so a 12-megapixel photo
// costs a fraction of a full decode.
class PhotoReader {
 public:
  // `fullWidth` and `fullHeight` receive the picture's own size, to compare the two of a pair.
  static std::optional<RgbImage> Read(const std::filesystem::path& path, int minWidth,
                                      int minHeight, int* fullWidth, int* fullHeight,
                                      std::string* error);
};

}  // namespace glimmer::content
