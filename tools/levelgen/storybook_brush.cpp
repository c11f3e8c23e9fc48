/*
 * Draws on a cairo context in two steps: a shape method replaces the current path, then a paint
 * method fills or strokes that path and uses it up. Callers may also build the path with cairo
 * directly before painting. Line, GroundShadow and Glint do both steps themselves. A second paint
 * needs a new path, which is why the methods that fill and outline preserve it in between.
 */
#include "storybook_brush.h"

#include <cmath>
#include <vector>

namespace glimmer::content {

void StorybookBrush::Ellipse(double cx, double cy, double rx, double ry) {
  cairo_new_path(cr_);
  cairo_save(cr_);
  cairo_translate(cr_, cx, cy);
  // The scale applies only while the path is built. It is restored before painting, so the outline
  // keeps an even width instead of being stretched. Neither radius may be zero, since cairo
  // rejects such a matrix.
  cairo_scale(cr_, rx, ry);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr_);
  cairo_close_path(cr_);
}

void StorybookBrush::Rect(double x, double y, double w, double h) {
  cairo_new_path(cr_);
  cairo_rectangle(cr_, x, y, w, h);
}

void StorybookBrush::RoundRect(double x, double y, double w, double h, double radius) {
  // Larger radii would make the corners overlap: a 40 x 10 box asked for radius 8 gets 5.
  radius = std::min(radius, std::min(w, h) / 2);
  cairo_new_path(cr_);
  cairo_arc(cr_, x + w - radius, y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr_, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
  cairo_arc(cr_, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr_, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr_);
}

void StorybookBrush::Polygon(std::initializer_list<Point> points) {
  cairo_new_path(cr_);
  bool first = true;
  for (const Point& p : points) {
    if (first) {
      cairo_move_to(cr_, p.x, p.y);
      first = false;
    } else {
      cairo_line_to(cr_, p.x, p.y);
    }
  }
  cairo_close_path(cr_);
}

void StorybookBrush::Blob(std::initializer_list<Point> list) {
  // Catmull-Rom through the points, closed.
  const std::vector<Point> p(list);
  const std::size_t n = p.size();
  cairo_new_path(cr_);
  // Fewer than three points leave an empty path, so the paint call that follows draws nothing.
  if (n < 3) return;
  cairo_move_to(cr_, p[0].x, p[0].y);
  for (std::size_t i = 0; i < n; ++i) {
    // Neighbours wrap round the list. Adding n before subtracting 1 keeps the unsigned index from
    // underflowing at i = 0.
    const Point& p0 = p[(i + n - 1) % n];
    const Point& p1 = p[i];
    const Point& p2 = p[(i + 1) % n];
    const Point& p3 = p[(i + 2) % n];
    // Each control point lies a sixth of the way along the line between its point's two
    // neighbours, so adjoining segments share a tangent and the outline has no corners.
    cairo_curve_to(cr_, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6,
                   p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
  }
  cairo_close_path(cr_);
}

void StorybookBrush::FillGradient(const Rgb& colour, bool preserve) {
  double x1, y1, x2, y2;
  // The gradient fits the path's own bounds, so the path must be complete by now. For a box from
  // (0, 0) to (100, 100) it runs from (0, 0) to (30, 100), light at the top left and dark at the
  // bottom.
  cairo_fill_extents(cr_, &x1, &y1, &x2, &y2);
  const Rgb light = colour.Shade(1.22);
  const Rgb dark = colour.Shade(0.78);
  cairo_pattern_t* pattern = cairo_pattern_create_linear(x1, y1, x1 + (x2 - x1) * 0.3, y2);
  cairo_pattern_add_color_stop_rgb(pattern, 0.0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(pattern, 0.45, colour.r, colour.g, colour.b);
  cairo_pattern_add_color_stop_rgb(pattern, 1.0, dark.r, dark.g, dark.b);
  cairo_set_source(cr_, pattern);
  if (preserve) {
    cairo_fill_preserve(cr_);
  } else {
    cairo_fill(cr_);
  }
  // This drops only our reference; the context holds its own while the pattern is its source.
  cairo_pattern_destroy(pattern);
}

void StorybookBrush::Shaded(const Rgb& colour) {
  FillGradient(colour, true);
  const Rgb line = OutlineOf(colour);
  cairo_set_source_rgb(cr_, line.r, line.g, line.b);
  cairo_set_line_width(cr_, Px(1.3));
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr_);
}

void StorybookBrush::ShadedSoft(const Rgb& colour) { FillGradient(colour, false); }

void StorybookBrush::Flat(const Rgb& colour, double alpha) {
  cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b, alpha);
  cairo_fill(cr_);
}

void StorybookBrush::Outlined(const Rgb& colour) {
  cairo_set_source_rgb(cr_, colour.r, colour.g, colour.b);
  cairo_fill_preserve(cr_);
  const Rgb line = OutlineOf(colour);
  cairo_set_source_rgb(cr_, line.r, line.g, line.b);
  cairo_set_line_width(cr_, Px(1.3));
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr_);
}

void StorybookBrush::Stroke(const Rgb& colour, double widthPixels, double alpha) {
  cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b, alpha);
  cairo_set_line_width(cr_, Px(widthPixels));
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr_);
}

void StorybookBrush::Line(double x0, double y0, double x1, double y1, const Rgb& colour,
                          double widthPixels) {
  cairo_new_path(cr_);
  cairo_move_to(cr_, x0, y0);
  cairo_line_to(cr_, x1, y1);
  Stroke(colour, widthPixels);
}

// Centred on the shape's base and translucent, so it should be called before the shape's parts or
// it would tint them.
void StorybookBrush::GroundShadow(double radiusX, double radiusY) {
  Ellipse(0, 0, radiusX, radiusY);
  cairo_set_source_rgba(cr_, 0.12, 0.08, 0.05, 0.22);
  cairo_fill(cr_);
}

void StorybookBrush::Glint(double cx, double cy, double r) {
  Ellipse(cx, cy, r, r * 0.7);
  cairo_set_source_rgba(cr_, 1, 1, 1, 0.55);
  cairo_fill(cr_);
}

}  // namespace glimmer::content
