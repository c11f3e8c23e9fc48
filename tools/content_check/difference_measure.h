#pragma once

#include "pixel_view.h"

namespace glimmer::content {

// How much two same-sized pictures differ over one rectangle.
struct DifferenceMeasure {
  // Euclidean RGB distance (0..441) above which a pixel counts as plainly changed. Antialiasing
  // and soft shading between close hues stay below it; swapping an object for the scenery
  // behind it, or one palette colour for another, lands far above it.
  static constexpr double kStrongDistance = 48.0;
  // A difference must change at least this many pixels strongly: about a 12 x 12 patch of the
  // 480 x 350 picture, 27 x 27 physical pixels on a 1080-wide phone screen.
  static constexpr int kMinStrongPixels = 150;
  // ... and a fair share of its rectangle, so a rectangle does not send the player hunting for a
  // speck inside a large area.
  static constexpr double kMinStrongFraction = 0.12;
  // ... and shift the rectangle's mean colour distance by this much.
  static constexpr double kMinMeanDistance = 10.0;

  int pixels = 0;
  int strongPixels = 0;
  double strongFraction = 0.0;
  double meanDistance = 0.0;

  // Compares `a` and `b` over the block (left, top, width, height) of both.
  static DifferenceMeasure Of(const PixelView& a, const PixelView& b, int left, int top, int width,
                              int height);
  static double Distance(unsigned a, unsigned b);

  bool PlainlyVisible() const {
    return strongPixels >= kMinStrongPixels && strongFraction >= kMinStrongFraction &&
           meanDistance >= kMinMeanDistance;
  }
};

}  // namespace glimmer::content
