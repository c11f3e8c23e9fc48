#pragma once

#include <cstdint>

#include "art_surface.h"
#include "colour.h"

namespace glimmer::art {

// Procedural paper: fibre-like value noise over a base colour, with an optional darkening towards
// the edges. The same seed always gives the same sheet, so generated files are reproducible.
class PaperTexture {
 public:
  struct Style {
    Colour base;
    double grain = 0.05;      // strength of the fine noise
    double blotches = 0.04;   // strength of the large stains
    double edgeShade = 0.0;   // darkening at the border, 0 to 1
    std::uint32_t seed = 1;
  };

  // An opaque sheet of paper of the given size.
  static ArtSurface Make(int width, int height, const Style& style);
  // Fills the current path of `cr` with the sheet, translated so its corner is at (x, y).
  static void FillPath(cairo_t* cr, const ArtSurface& sheet, double x, double y);

  // Fractal value noise in [0, 1).
  static double Noise(double x, double y, std::uint32_t seed, int octaves);
};

}  // namespace glimmer::art
