#pragma once

#include <cairo.h>

#include <initializer_list>

#include "rgb.h"

namespace glimmer::content {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// Drawing helpers for the storybook look: soft shaded fills with a dark, warm outline whose width
// stays the same on screen however the shape is scaled.
class StorybookBrush {
 public:
  // `pixelsPerUnit`: how many picture pixels one unit of the current user space covers.
  StorybookBrush(cairo_t* cr, double pixelsPerUnit) : cr_(cr), pixelsPerUnit_(pixelsPerUnit) {}

  cairo_t* Context() const { return cr_; }
  double Px(double pixels) const { return pixels / pixelsPerUnit_; }

  // Paths (replace the current path).
  void Ellipse(double cx, double cy, double rx, double ry);
  void Circle(double cx, double cy, double r) { Ellipse(cx, cy, r, r); }
  void Rect(double x, double y, double w, double h);
  void RoundRect(double x, double y, double w, double h, double radius);
  void Polygon(std::initializer_list<Point> points);
  // A closed smooth curve through the points.
  void Blob(std::initializer_list<Point> points);

  // Fill the path with a light-to-dark gradient, then outline it.
  void Shaded(const Rgb& colour);
  // The same without the outline.
  void ShadedSoft(const Rgb& colour);
  void Flat(const Rgb& colour, double alpha = 1.0);
  void Outlined(const Rgb& colour);
  void Stroke(const Rgb& colour, double widthPixels, double alpha = 1.0);
  void Line(double x0, double y0, double x1, double y1, const Rgb& colour, double widthPixels);
  // The soft shadow an object casts on the ground under its base at (0, 0).
  void GroundShadow(double radiusX, double radiusY);
  // A small white highlight, the glint of a rounded surface.
  void Glint(double cx, double cy, double r);

  static Rgb OutlineOf(const Rgb& colour) { return colour.Mix(Rgb::Hex(0x2b1a12), 0.72); }

 private:
  void FillGradient(const Rgb& colour, bool preserve);

  cairo_t* cr_;
  double pixelsPerUnit_;
};

}  // namespace glimmer::content
