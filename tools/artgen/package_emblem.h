#pragma once

#include <cairo.h>

namespace glimmer::art {

// A small illustrated scene for each level package (0 countryside, 1 town, 2 seaside,
// 3 make-believe night), used wherever a package is shown as a picture: the book's package
// icons and chapter titles, and the download collages. `variant` changes the composition, so a
// collage of one package shows several different views.
class PackageEmblem {
 public:
  static void Paint(cairo_t* cr, double x, double y, double w, double h, int package, int variant);

 private:
  static void Countryside(cairo_t* cr, double w, double h, int variant);
  static void Town(cairo_t* cr, double w, double h, int variant);
  static void Seaside(cairo_t* cr, double w, double h, int variant);
  static void NightCastle(cairo_t* cr, double w, double h, int variant);
};

}  // namespace glimmer::art
