/*
 * Measures an item by painting it to a recording surface, so that its box follows the painters
 * without a separate table of sizes, and combines or compares such boxes.
 */
#include "item_bounds.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "item_painter.h"

namespace glimmer::content {

ItemBounds ItemBounds::Of(const SceneItem& item) {
  // The copy is made visible, so a hidden item still gets the box it would fill.
  SceneItem shown = item;
  shown.visible = true;
  // Null extents leave the surface unbounded, so ink beyond the picture's edge counts too and
  // coordinates may be negative.
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cairo_t* cr = cairo_create(recording);
  ItemPainter::Paint(cr, shown);
  cairo_destroy(cr);
  double x, y, w, h;
  cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
  cairo_surface_destroy(recording);
  // One pixel more on each side for antialiasing that spills past the geometric ink.
  return ItemBounds{static_cast<int>(std::floor(x)) - 1, static_cast<int>(std::floor(y)) - 1,
                    static_cast<int>(std::ceil(x + w)) + 1, static_cast<int>(std::ceil(y + h)) + 1};
}

// Without the empty checks, the zeros of a default box would stretch the result to the origin.
ItemBounds ItemBounds::Union(const ItemBounds& other) const {
  if (Empty()) return other;
  if (other.Empty()) return *this;
  return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
          std::max(y1, other.y1)};
}

int ItemBounds::OverlapArea(const ItemBounds& other) const {
  const int w = std::min(x1, other.x1) - std::max(x0, other.x0);
  const int h = std::min(y1, other.y1) - std::max(y0, other.y0);
  // Both sides are tested, as two negative ones would multiply to a positive area. Boxes that
  // merely touch give 0.
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace glimmer::content
