#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "picture_source.h"

namespace glimmer::content {

// The difficulty of every level of a package (the mean DifferenceDifficulty score of its five
// differences), and how close its weakest difference comes to the visibility rules.
struct DifficultyCurve {
  std::vector<double> levels;  // entry L - 1 for level L
  // The smallest ratio, over every difference, of a visibility measure to the checker's
  // threshold for it (strong pixels, their share, the mean distance): below 1 fails the checker.
  double weakestMargin = 0.0;

  // Mean over levels first .. first + count - 1.
  double Mean(int first, int count) const;

  static std::optional<DifficultyCurve> Measure(const std::filesystem::path& descriptionFile,
                                                const PictureSource& pictures, int levelCount,
                                                std::string* error);
};

}  // namespace glimmer::content
