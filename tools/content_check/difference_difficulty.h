#pragma once

#include "pixel_view.h"

namespace glimmer::content {

// How hard one difference is to spot, from its pixels: a small change, of little contrast, among
// busy surroundings is hard; a large bold change on a calm background is easy.
struct DifferenceDifficulty {
  // The phone shows the 480-pixel-wide picture 1080 pixels wide: areas count at that size.
  static constexpr double kShownScale = 1080.0 / 480.0;
  // How far around the rectangle the surroundings' busyness is measured, in picture pixels.
  static constexpr int kSurroundings = 12;

  // Strongly changed pixels (DifferenceMeasure::kStrongDistance), in screen pixels as shown.
  double shownArea = 0.0;
  // Mean colour distance (0..441) over the strongly changed pixels.
  double contrast = 0.0;
  // Mean colour step between neighbouring pixels of the original around and under the change.
  double clutter = 0.0;
  // The difficulty: 100 / (sqrt(shownArea) x contrast / 100 / (1 + clutter / 20)). A whole
  // object removed from a plain field scores about 2; a small recoloured part among busy
  // surroundings 10 or more.
  double score = 0.0;

  // Compares `original` and `changed` (whole 480 x 350 pictures) over the block (left, top,
  // width, height).
  static DifferenceDifficulty Of(const PixelView& original, const PixelView& changed, int left,
                                 int top, int width, int height);
};

}  // namespace glimmer::content
