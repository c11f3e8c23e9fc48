#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "difference_line.h"
#include "picture_source.h"
#include "pixel_view.h"

namespace glimmer::content {

// Decides whether generated levels are fit to ship. The generator calls CheckLevel on every level
// before writing it; the content test calls CheckPackageFolder over everything written.
class LevelChecker {
 public:
  // Rectangle rules only: five lines, inside the original picture's rows, pairwise disjoint.
  static std::vector<std::string> CheckRectangles(int level,
                                                  const std::vector<DifferenceLine>& lines);
  // Everything about one level: its lines, the level picture (496 x 912) and the thumbnail
  // picture (219 x 202), both as decoded pixels.
  static std::vector<std::string> CheckLevel(int level, const std::vector<DifferenceLine>& lines,
                                             const PixelView& levelPicture,
                                             const PixelView& thumbnailPicture);
  // A generated package folder: "<name>_cordinates.txt", "<L>.png" and "<1000 + L>.png" for
  // L = 1..levelCount. `threads` = 0 uses every hardware thread.
  static std::vector<std::string> CheckPackageFolder(const std::filesystem::path& folder,
                                                     std::string_view packageName, int levelCount,
                                                     unsigned threads = 0);
  // The same checks with the description at `descriptionFile` and the pictures "<L>" and
  // "<1000 + L>" from `pictures` (a folder or a picture bundle); with a `sceneRecordFile`, every
  // level must also have a scene record that keeps the plausibility rules.
  static std::vector<std::string> CheckPackage(const std::filesystem::path& descriptionFile,
                                               const PictureSource& pictures, int levelCount,
                                               unsigned threads = 0,
                                               const std::filesystem::path& sceneRecordFile = {});
  // The same with the description's text itself.
  static std::vector<std::string> CheckPackageText(std::string_view descriptionText,
                                                   const PictureSource& pictures, int levelCount,
                                                   unsigned threads = 0,
                                                   const std::filesystem::path& sceneRecordFile = {});
};

}  // namespace glimmer::content
