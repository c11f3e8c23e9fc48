/*
 * Measures how far two pictures differ inside one rectangle. Of takes the Distance of each pixel
 * pair, counts the strong ones and averages them all, and PlainlyVisible compares the results with
 * the minimums.
 */
#include "difference_measure.h"

#include <cmath>

namespace glimmer::content {

// Bits above the low 24 are ignored, so alpha never adds to the distance.
double DifferenceMeasure::Distance(unsigned a, unsigned b) {
  const double dr = static_cast<double>((a >> 16) & 0xff) - static_cast<double>((b >> 16) & 0xff);
  const double dg = static_cast<double>((a >> 8) & 0xff) - static_cast<double>((b >> 8) & 0xff);
  const double db = static_cast<double>(a & 0xff) - static_cast<double>(b & 0xff);
  return std::sqrt(dr * dr + dg * dg + db * db);
}

DifferenceMeasure DifferenceMeasure::Of(const PixelView& a, const PixelView& b, int left, int top,
                                        int width, int height) {
  DifferenceMeasure measure;
  double total = 0.0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const double distance = Distance(a.At(x, y), b.At(x, y));
      total += distance;
      // The comparison is strict: channel gaps of 48, 0 and 0 give exactly 48.0, which is not
      // strong.
      if (distance > kStrongDistance) ++measure.strongPixels;
    }
  }
  measure.pixels = width * height;
  // A block without area skips the divisions and keeps the zero defaults.
  if (measure.pixels > 0) {
    measure.strongFraction = static_cast<double>(measure.strongPixels) / measure.pixels;
    measure.meanDistance = total / measure.pixels;
  }
  return measure;
}

}  // namespace glimmer::content
