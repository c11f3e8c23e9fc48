#pragma once

#include <cairo.h>

#include <cstdint>

#include "colour.h"

namespace glimmer::art {

// Path and paint helpers shared by the painters. Paths are added to the current path; the
// caller fills or strokes them.
namespace shapes {

void SetColour(cairo_t* cr, const Colour& colour);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// A star with `points` tips; rotation 0 puts a tip straight up.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5,
          double rotation = 0.0);
// A closed loop that wobbles like a pen line around an ellipse; the same seed draws the same loop.
void WobblyEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, double wobble,
                   std::uint32_t seed, double startAngle = 0.0, double sweep = 6.283185307179586);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

// Fills the current path with a top-to-bottom gradient and keeps the path.
void FillVertical(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& bottom);
// Fills the current path with a radial gradient centred at (cx, cy) and keeps the path.
void FillRadial(cairo_t* cr, double cx, double cy, double radius, const Colour& inner,
                const Colour& outer);
// Strokes the current path in ink with round joins and keeps it.
void InkStroke(cairo_t* cr, double width, const Colour& colour);
// A gold fill: bright at the top, deep at the bottom, with a light band across the middle.
void FillGold(cairo_t* cr, double y0, double y1);

// A stable pseudo-random number in [0, 1) for (seed, index).
double Hash01(std::uint32_t seed, std::uint32_t index);

}  // namespace shapes
}  // namespace glimmer::art
