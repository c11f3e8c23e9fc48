/*
 * Adds outlines to a cairo path and paints them, and supplies the repeatable random numbers behind
 * the wobble and the noise. The outline functions only append a subpath; the fill and stroke
 * functions then paint the whole current path and keep it, so one shape can be filled first and
 * inked after. Colours, gradients and pen settings stay set on the context after a call, and the
 * caller clears the path before an unrelated shape.
 */
#include "shapes.h"

#include <cmath>

#include "palette.h"

namespace glimmer::art::shapes {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void SetColour(cairo_t* cr, const Colour& colour) {
  cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // Limiting the radius to half the shorter side stops the corners from overlapping: a 100 by 20
  // box asked for radius 30 gets 10 and ends in half circles.
  const double r = std::min(radius, std::min(w, h) / 2.0);
  cairo_new_sub_path(cr);
  // Cairo joins each arc to the previous one with a straight line, which supplies the four sides.
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double radius = (i % 2 == 0) ? outer : inner;
    // Tips and notches alternate in steps of pi / points, 36 degrees for five tips. Since y grows
    // downwards, minus a quarter turn points up.
    const double angle = rotation - kPi / 2 + i * kPi / points;
    const double x = cx + radius * std::cos(angle);
    const double y = cy + radius * std::sin(angle);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
}

// Multiplying and shifting spread each input bit, so neighbouring indexes give unrelated values.
// The low 24 bits divided by 2^24 can never reach 1. Changing a constant here changes the art
// drawn from it.
double Hash01(std::uint32_t seed, std::uint32_t index) {
  std::uint32_t h = seed * 0x9E3779B1u ^ (index + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

void WobblyEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, double wobble,
                   std::uint32_t seed, double startAngle, double sweep) {
  // Three low harmonics with random phases give a pen-drawn loop rather than a noisy one.
  const double p1 = Hash01(seed, 1) * 2 * kPi;
  const double p2 = Hash01(seed, 2) * 2 * kPi;
  const double p3 = Hash01(seed, 3) * 2 * kPi;
  const int steps = 96;
  // The wave counts 2, 3 and 5 are whole, so a full turn ends where it began and can be closed; a
  // shorter sweep stays an open arc. The tolerance absorbs rounding in the sweep.
  const bool closed = sweep >= 2 * kPi - 1e-6;
  cairo_new_sub_path(cr);
  for (int i = 0; i <= steps; ++i) {
    const double t = startAngle + sweep * i / steps;
    const double offset = wobble * (0.55 * std::sin(2 * t + p1) + 0.3 * std::sin(3 * t + p2) +
                                    0.15 * std::sin(5 * t + p3));
    const double x = cx + (rx + offset) * std::cos(t);
    const double y = cy + (ry + offset) * std::sin(t);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  if (closed) cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  // Undoing the scale before the caller strokes keeps the line equally thick all round; the path
  // keeps its stretched shape. Both radii must be non-zero, as cairo rejects a scale of 0.
  cairo_restore(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& bottom) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, pattern);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so this only drops ours.
  cairo_pattern_destroy(pattern);
}

void FillRadial(cairo_t* cr, double cx, double cy, double radius, const Colour& inner,
                const Colour& outer) {
  cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  cairo_pattern_add_color_stop_rgba(pattern, 0, inner.r, inner.g, inner.b, inner.a);
  cairo_pattern_add_color_stop_rgba(pattern, 1, outer.r, outer.g, outer.b, outer.a);
  cairo_set_source(cr, pattern);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(pattern);
}

void InkStroke(cairo_t* cr, double width, const Colour& colour) {
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, colour);
  cairo_stroke_preserve(cr);
}

void FillGold(cairo_t* cr, double y0, double y1) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
  const Colour stops[] = {palette::kGoldLight, palette::kGold, palette::kGoldLight.Mix(palette::kGold, 0.5),
                          palette::kGold, palette::kGoldDark};
  // Offsets pair with the stops above by position; the lighter mix at 0.5 between two plain golds
  // makes the band.
  const double offsets[] = {0.0, 0.35, 0.5, 0.65, 1.0};
  for (int i = 0; i < 5; ++i) {
    cairo_pattern_add_color_stop_rgba(pattern, offsets[i], stops[i].r, stops[i].g, stops[i].b,
                                      stops[i].a);
  }
  cairo_set_source(cr, pattern);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(pattern);
}

}  // namespace glimmer::art::shapes
