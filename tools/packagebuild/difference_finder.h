#pragma once

#include <string>
#include <vector>

#include "rgb_image.h"

namespace glimmer::content {

// A rectangle of the 480 x 350 picture, from its top-left corner.
struct FoundDifference {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// Finds where two fitted pictures of the same scene differ: per-pixel colour distance, specks of
// noise removed, nearby pieces joined, and the rest merged down to the level's five rectangles.
class DifferenceFinder {
 public:
  // A pixel differs when its colours lie this far apart (Euclidean RGB, 0..441) after a 3 x 3
  // blur: above the noise of a photo taken twice from a tripod or saved as JPEG, well below a
  // real change.
  static constexpr double kDistance = 42.0;
  // Changed pieces smaller than this many pixels are noise.
  static constexpr int kMinPiecePixels = 24;
  // Pieces this close together are one change.
  static constexpr int kJoinGap = 8;
  // More of the picture than this changed means the pair is not one scene with a few changes.
  static constexpr double kMaxChangedShare = 0.2;

  struct Result {
    std::vector<FoundDifference> differences;  // five, sorted top to bottom, when taken
    std::string refusal;                       // why the pair cannot be a level, else empty
  };
  static Result Find(const RgbImage& original, const RgbImage& changed, int wanted = 5);
};

}  // namespace glimmer::content
