/*
 * Declares a painter with no data members: callers reach only Paint, while the private helpers
 * take the same cairo context and read-only backdrop. Everything being static, no object has to be
 * made; Sky alone also needs a bottom coordinate.
 */
#pragma once

#include <cairo.h>

#include "backdrop.h"

namespace glimmer::content {

// Paints a backdrop over the whole 480 x 350 picture.
class BackdropPainter {
 public:
  static void Paint(cairo_t* cr, const Backdrop& backdrop);

 private:
  static void Sky(cairo_t* cr, const Backdrop& backdrop, double bottom);
  static void Hills(cairo_t* cr, const Backdrop& backdrop);
  static void Shore(cairo_t* cr, const Backdrop& backdrop);
  static void Room(cairo_t* cr, const Backdrop& backdrop);
  static void Street(cairo_t* cr, const Backdrop& backdrop);
  static void Underwater(cairo_t* cr, const Backdrop& backdrop);
  static void Space(cairo_t* cr, const Backdrop& backdrop);
  static void Deck(cairo_t* cr, const Backdrop& backdrop);
};

}  // namespace glimmer::content
