/*
 * Scores a change in two passes over the pixels. The first compares both pictures inside the block
 * to get area and contrast; the second looks at the original alone, in a wider area, to get
 * clutter. The score is the inverse of how much these make the change stand out.
 */
#include "difference_difficulty.h"

#include <algorithm>
#include <cmath>

#include "difference_measure.h"

namespace glimmer::content {

DifferenceDifficulty DifferenceDifficulty::Of(const PixelView& original, const PixelView& changed,
                                              int left, int top, int width, int height) {
  DifferenceDifficulty result;
  int strong = 0;
  double strongDistance = 0.0;
  // The block is not clamped here, so it must lie inside both pictures.
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const double distance = DifferenceMeasure::Distance(original.At(x, y), changed.At(x, y));
      if (distance > DifferenceMeasure::kStrongDistance) {
        ++strong;
        strongDistance += distance;
      }
    }
  }
  const int x0 = std::max(0, left - kSurroundings);
  const int y0 = std::max(0, top - kSurroundings);
  // One column and one row short of the edge, since the loop also reads the pixel to the right and
  // the one below: at width 480 the last x is 478.
  const int x1 = std::min(original.Width() - 1, left + width + kSurroundings);
  const int y1 = std::min(original.Height() - 1, top + height + kSurroundings);
  double steps = 0.0;
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      steps += DifferenceMeasure::Distance(original.At(x, y), original.At(x + 1, y)) +
               DifferenceMeasure::Distance(original.At(x, y), original.At(x, y + 1));
      count += 2;
    }
  }
  result.shownArea = strong * kShownScale * kShownScale;
  result.contrast = strong > 0 ? strongDistance / strong : 0.0;
  result.clutter = count > 0 ? steps / count : 0.0;
  // With 400 strong pixels the area is 2025, root 45; contrast 200 and clutter 20 give 45 x 2 / 2
  // = 45, a score of about 2.2.
  const double salience =
      std::sqrt(result.shownArea) * (result.contrast / 100.0) / (1.0 + result.clutter / 20.0);
  // Without a strongly changed pixel the salience is 0, and the huge score stands in for a
  // division by zero.
  result.score = salience > 0 ? 100.0 / salience : 1e9;
  return result;
}

}  // namespace glimmer::content
