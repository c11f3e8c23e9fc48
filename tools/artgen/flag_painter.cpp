/*
 * Paints a small cloth flag for a short code. PaintField picks the design by comparing the code
 * and draws a flat rectangle from helpers that build a cairo path and then fill or stroke it;
 * Paint puts that field on a larger surface with a shadow, rounded corners, sheen and outline.
 * Designs are measured in fractions of the field's width and height, so they scale with it. Each
 * one covers the whole field first and adds its details on top, which makes the order of calls
 * matter. Helpers share one context, so a path left over from one shape would become part of the
 * next.
 */
#include "flag_painter.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "palette.h"
#include "shapes.h"
#include "text_painter.h"

namespace glimmer::art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Fills whatever path the caller has built and, as cairo_fill does, leaves the path empty for the
// next shape. A caller that still needs the outline afterwards has to build it again.
void Fill(cairo_t* cr, std::uint32_t rgb) {
  shapes::SetColour(cr, Colour::Hex(rgb));
  cairo_fill(cr);
}

void Rect(cairo_t* cr, double x, double y, double w, double h, std::uint32_t rgb) {
  cairo_rectangle(cr, x, y, w, h);
  Fill(cr, rgb);
}

void HorizontalBands(cairo_t* cr, double w, double h, std::initializer_list<std::uint32_t> bands) {
  // Bands are equal, so a wider one is made by repeating its colour: four entries with the middle
  // two alike give a quarter, a half and a quarter. Each band paints over the extra half pixel of
  // the one before it, and the last one's runs off the field.
  const double band = h / bands.size();
  int i = 0;
  for (std::uint32_t rgb : bands) {
    // A hairline of overlap hides the seam antialiasing leaves between bands.
    Rect(cr, 0, i * band, w, band + 0.5, rgb);
    ++i;
  }
}

void VerticalBands(cairo_t* cr, double w, double h, std::initializer_list<std::uint32_t> bands) {
  const double band = w / bands.size();
  int i = 0;
  for (std::uint32_t rgb : bands) {
    Rect(cr, i * band, 0, band + 0.5, h, rgb);
    ++i;
  }
}

// Nordic cross: the vertical bar's centre at `cx` of the width, the bar `bar` of the height wide.
void NordicCross(cairo_t* cr, double w, double h, double cx, double bar, std::uint32_t rgb) {
  // Both bars take their thickness from the height, so the arms match whatever the width is. With
  // bar = 4 / 28 and h = 56, each is 8 pixels thick.
  Rect(cr, w * cx - h * bar / 2, 0, h * bar, h, rgb);
  Rect(cr, 0, h / 2 - h * bar / 2, w, h * bar, rgb);
}

void StarAt(cairo_t* cr, double cx, double cy, double r, std::uint32_t rgb, double rotation = 0) {
  // 0.382 is the ratio of inner to outer radius in a regular five-pointed star; with it the edges
  // of opposite points run in straight lines. Another ratio makes the star look fat or thin.
  shapes::Star(cr, cx, cy, r, r * 0.382, 5, rotation);
  Fill(cr, rgb);
}

void Disc(cairo_t* cr, double cx, double cy, double r, std::uint32_t rgb) {
  // Without a new sub-path, cairo_arc would draw a line from any current point to the start of the
  // circle.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  Fill(cr, rgb);
}

// A crescent: the outer disc minus a disc shifted towards `angle`, filled in `rgb`.
void Crescent(cairo_t* cr, double cx, double cy, double r, double innerR, double shift,
              double angle, std::uint32_t rgb) {
  // The fill rule set below is part of the saved state, so the restore keeps it from changing
  // later fills. The path is not part of that state, hence the explicit clearing before the first
  // arc.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx + shift * std::cos(angle), cy + shift * std::sin(angle), innerR,
                     2 * kPi, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  shapes::SetColour(cr, Colour::Hex(rgb));
  cairo_fill(cr);
  cairo_restore(cr);
}

void UnionJack(cairo_t* cr, double w, double h) {
  constexpr std::uint32_t kBlue = 0x012169, kRed = 0xC8102E, kWhite = 0xFFFFFF;
  Rect(cr, 0, 0, w, h, kBlue);
  // All widths are in thirtieths of the height. At h = 60 a unit is 2 pixels, so the white cross
  // is 20 wide and the red one 12.
  const double unit = h / 30.0;
  const double cx = w / 2, cy = h / 2;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  // Each arm of the saltire: white band, and the red band offset to one side (the pinwheel).
  const double corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  for (const auto& corner : corners) {
    cairo_save(cr);
    // Clipping to the corner's own quarter stops each arm at the centre, where the red offset
    // changes side. For the corner (w, 0) the minimum gives x = cx and y = 0, the upper right
    // quarter.
    cairo_rectangle(cr, std::min(cx, corner[0]), std::min(cy, corner[1]), w / 2, h / 2);
    cairo_clip(cr);
    const double dx = corner[0] - cx, dy = corner[1] - cy;
    const double len = std::hypot(dx, dy);
    const double nx = dy / len, ny = -dx / len;  // perpendicular, turned the same way on every arm
    // The line runs from the opposite corner to well past this one, so both of its ends fall
    // outside the clip and the band fills the corner completely.
    cairo_move_to(cr, cx - dx, cy - dy);
    cairo_line_to(cr, corner[0] + dx, corner[1] + dy);
    cairo_set_line_width(cr, 6 * unit);
    shapes::SetColour(cr, Colour::Hex(kWhite));
    cairo_stroke(cr);
    // The red line is 2 units wide and moved 1 unit sideways, so one edge lies on the diagonal. Of
    // the 6 unit white band, 3 units stay visible on one side of it and 1 on the other.
    cairo_move_to(cr, cx - dx + nx * unit, cy - dy + ny * unit);
    cairo_line_to(cr, corner[0] + dx + nx * unit, corner[1] + dy + ny * unit);
    cairo_set_line_width(cr, 2 * unit);
    shapes::SetColour(cr, Colour::Hex(kRed));
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  // The upright cross comes after the diagonals to cover the place where they meet. White has to
  // precede red, which leaves 2 units of white along each side.
  Rect(cr, cx - 5 * unit, 0, 10 * unit, h, kWhite);
  Rect(cr, 0, cy - 5 * unit, w, 10 * unit, kWhite);
  Rect(cr, cx - 3 * unit, 0, 6 * unit, h, kRed);
  Rect(cr, 0, cy - 3 * unit, w, 6 * unit, kRed);
}

void StarsAndStripes(cairo_t* cr, double w, double h) {
  const double stripe = h / 13;
  for (int i = 0; i < 13; ++i) Rect(cr, 0, i * stripe, w, stripe + 0.5, i % 2 == 0 ? 0xB22234 : 0xFFFFFF);
  const double cw = w * 0.42, ch = stripe * 7;
  Rect(cr, 0, 0, cw, ch, 0x3C3B6E);
  // Stars sit on a grid of 12 columns and 10 rows whose outer lines stay empty. Even rows use
  // columns 1, 3 to 11 and odd rows 2, 4 to 10, so five rows of six and four rows of five make 50.
  const double sx = cw / 12, sy = ch / 10;
  for (int row = 0; row < 9; ++row) {
    const int count = row % 2 == 0 ? 6 : 5;
    for (int i = 0; i < count; ++i) {
      const double x = sx * (row % 2 == 0 ? 1 + 2 * i : 2 + 2 * i);
      StarAt(cr, x, sy * (row + 1), stripe * 0.42, 0xFFFFFF);
    }
  }
}

void Brazil(cairo_t* cr, double w, double h) {
  Rect(cr, 0, 0, w, h, 0x009C3B);
  cairo_move_to(cr, w * 0.085, h / 2);
  cairo_line_to(cr, w / 2, h * 0.12);
  cairo_line_to(cr, w * 0.915, h / 2);
  cairo_line_to(cr, w / 2, h * 0.88);
  cairo_close_path(cr);
  Fill(cr, 0xFFDF00);
  const double r = h * 0.25;
  Disc(cr, w / 2, h / 2, r, 0x002776);
  // The white motto band curves across the globe, lower on the hoist side.
  cairo_save(cr);
  cairo_arc(cr, w / 2, h / 2, r, 0, 2 * kPi);
  cairo_clip(cr);
  cairo_new_path(cr);
  // The circle is far larger than the globe, so only a shallow arch crosses it and the clip trims
  // the ends. Its crest lies 0.15 r above the middle, since 2.55 - 2.4 = 0.15.
  cairo_arc(cr, w / 2 - r * 0.35, h / 2 + r * 2.4, r * 2.55, -kPi, 0);
  cairo_set_line_width(cr, r * 0.2);
  shapes::SetColour(cr, Colour::Hex(0xFFFFFF));
  cairo_stroke(cr);
  // Each entry is x, y and size in globe radii from the globe's centre, with y pointing down. The
  // size is multiplied by 2.2 when drawn, so 0.06 gives a star of radius 0.132 r.
  const double stars[][3] = {{0.1, 0.35, 0.06}, {-0.35, 0.5, 0.05}, {0.35, 0.45, 0.05},
                             {-0.05, 0.62, 0.045}, {0.2, 0.7, 0.04}, {-0.25, 0.25, 0.04},
                             {0.5, 0.2, 0.04}, {-0.55, 0.2, 0.035}, {0.02, 0.05, 0.035}};
  for (const auto& s : stars) StarAt(cr, w / 2 + s[0] * r, h / 2 + s[1] * r, s[2] * r * 2.2, 0xFFFFFF);
  cairo_restore(cr);
}

void China(cairo_t* cr, double w, double h) {
  Rect(cr, 0, 0, w, h, 0xEE1C25);
  const double u = h / 20;
  const double big[2] = {5 * u, 5 * u};
  StarAt(cr, big[0], big[1], 3 * u, 0xFFFF00);
  const double small[4][2] = {{10, 2}, {12, 4}, {12, 7}, {10, 9}};
  for (const auto& s : small) {
    const double x = s[0] * u, y = s[1] * u;
    // Each small star points one tip at the big star.
    const double angle = std::atan2(big[1] - y, big[0] - x) + kPi / 2;
    StarAt(cr, x, y, u, 0xFFFF00, angle);
  }
}

void Spain(cairo_t* cr, double w, double h) {
  HorizontalBands(cr, w, h, {0xAA151B, 0xF1BF00, 0xF1BF00, 0xAA151B});
  // The arms, reduced: two pillars, a crowned quartered shield.
  const double cx = w * 0.3, cy = h / 2, s = h / 4;
  for (double side : {-1.0, 1.0}) {
    Rect(cr, cx + side * s * 0.95 - s * 0.1, cy - s * 0.65, s * 0.2, s * 1.3, 0xE6E6E6);
    Rect(cr, cx + side * s * 0.95 - s * 0.16, cy - s * 0.75, s * 0.32, s * 0.12, 0xC8A24A);
    Rect(cr, cx + side * s * 0.95 - s * 0.16, cy + s * 0.63, s * 0.32, s * 0.12, 0xC8A24A);
  }
  cairo_move_to(cr, cx - s * 0.6, cy - s * 0.5);
  cairo_line_to(cr, cx + s * 0.6, cy - s * 0.5);
  cairo_line_to(cr, cx + s * 0.6, cy + s * 0.25);
  // The second control point equals the end point, which lets the two curves meet in a point at
  // the foot of the shield instead of a round bottom.
  cairo_curve_to(cr, cx + s * 0.6, cy + s * 0.75, cx, cy + s * 0.85, cx, cy + s * 0.85);
  cairo_curve_to(cr, cx, cy + s * 0.85, cx - s * 0.6, cy + s * 0.75, cx - s * 0.6, cy + s * 0.25);
  cairo_close_path(cr);
  cairo_save(cr);
  // The clip trims the square quarters to the shield, and preserving the path lets the next fill
  // paint the whole shield red. That red remains as the upper left quarter, which gets no
  // rectangle of its own.
  cairo_clip_preserve(cr);
  Fill(cr, 0xC8102E);
  Rect(cr, cx, cy - s * 0.5, s * 0.6, s * 0.55, 0xF4F4F4);
  Rect(cr, cx - s * 0.6, cy + s * 0.05, s * 0.6, s * 0.9, 0xF1BF00);
  Rect(cr, cx, cy + s * 0.05, s * 0.6, s * 0.9, 0xC8102E);
  cairo_restore(cr);
  // The shield's outline is built again because the fill above used it up. It is stroked after the
  // restore, so the clip does not cut off the outer half of the line.
  cairo_move_to(cr, cx - s * 0.6, cy - s * 0.5);
  cairo_line_to(cr, cx + s * 0.6, cy - s * 0.5);
  cairo_line_to(cr, cx + s * 0.6, cy + s * 0.25);
  cairo_curve_to(cr, cx + s * 0.6, cy + s * 0.75, cx, cy + s * 0.85, cx, cy + s * 0.85);
  cairo_curve_to(cr, cx, cy + s * 0.85, cx - s * 0.6, cy + s * 0.75, cx - s * 0.6, cy + s * 0.25);
  cairo_close_path(cr);
  cairo_set_line_width(cr, 1.0);
  shapes::SetColour(cr, Colour::Hex(0x8A6A1A));
  cairo_stroke(cr);
  // Crown.
  cairo_move_to(cr, cx - s * 0.5, cy - s * 0.55);
  cairo_line_to(cr, cx - s * 0.55, cy - s * 0.95);
  cairo_line_to(cr, cx - s * 0.25, cy - s * 0.75);
  cairo_line_to(cr, cx, cy - s * 1.05);
  cairo_line_to(cr, cx + s * 0.25, cy - s * 0.75);
  cairo_line_to(cr, cx + s * 0.55, cy - s * 0.95);
  cairo_line_to(cr, cx + s * 0.5, cy - s * 0.55);
  cairo_close_path(cr);
  Fill(cr, 0xD4A52A);
}

void Greece(cairo_t* cr, double w, double h) {
  const double stripe = h / 9;
  for (int i = 0; i < 9; ++i) Rect(cr, 0, i * stripe, w, stripe + 0.5, i % 2 == 0 ? 0x0D5EAF : 0xFFFFFF);
  // The canton is five stripes square and the cross arms one stripe thick, so the arm covers
  // exactly the third stripe, from 2 to 3 stripe heights.
  const double c = stripe * 5;
  Rect(cr, 0, 0, c, c, 0x0D5EAF);
  Rect(cr, c / 2 - stripe / 2, 0, stripe, c, 0xFFFFFF);
  Rect(cr, 0, c / 2 - stripe / 2, c, stripe, 0xFFFFFF);
}

void Chakra(cairo_t* cr, double cx, double cy, double r) {
  shapes::SetColour(cr, Colour::Hex(0x000080));
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_set_line_width(cr, r * 0.14);
  cairo_stroke(cr);
  cairo_set_line_width(cr, r * 0.06);
  // Each move_to starts a separate spoke, 15 degrees from the last, and a single stroke after the
  // loop paints all 24.
  for (int i = 0; i < 24; ++i) {
    const double a = i * kPi / 12;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_stroke(cr);
  Disc(cr, cx, cy, r * 0.2, 0x000080);
}

void India(cairo_t* cr, double w, double h) {
  HorizontalBands(cr, w, h, {0xFF9933, 0xFFFFFF, 0x138808});
  // Half the white band is h / 6, and the wheel takes 0.9 of it. The rim's stroke adds 0.07 of the
  // radius outside, for 0.963 in total, so the wheel stays within the white.
  Chakra(cr, w / 2, h / 2, h / 6 * 0.9);
}

void HongKong(cairo_t* cr, double w, double h) {
  Rect(cr, 0, 0, w, h, 0xDE2910);
  const double cx = w / 2, cy = h / 2, r = h * 0.3;
  for (int i = 0; i < 5; ++i) {
    // Saving and restoring around each petal makes every turn start from the upright position;
    // otherwise the rotations would add up. The petal is drawn once, pointing up, and the star and
    // stamen turn with it.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, i * 2 * kPi / 5);
    // A petal: a curled teardrop from the centre outwards, with a red star and stamen line.
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -r * 0.55, -r * 0.25, -r * 0.5, -r * 0.95, 0, -r);
    cairo_curve_to(cr, r * 0.35, -r * 0.95, r * 0.35, -r * 0.45, r * 0.05, -r * 0.2);
    cairo_close_path(cr);
    Fill(cr, 0xFFFFFF);
    cairo_move_to(cr, 0, -r * 0.12);
    cairo_curve_to(cr, -r * 0.12, -r * 0.35, -r * 0.1, -r * 0.55, -r * 0.02, -r * 0.62);
    cairo_set_line_width(cr, r * 0.05);
    shapes::SetColour(cr, Colour::Hex(0xDE2910));
    cairo_stroke(cr);
    StarAt(cr, -r * 0.02, -r * 0.7, r * 0.12, 0xDE2910);
    cairo_restore(cr);
  }
}

void Israel(cairo_t* cr, double w, double h) {
  constexpr std::uint32_t kBlue = 0x0038B8;
  Rect(cr, 0, 0, w, h, 0xFFFFFF);
  Rect(cr, 0, h * 15 / 160, w, h * 25 / 160, kBlue);
  Rect(cr, 0, h * 120 / 160, w, h * 25 / 160, kBlue);
  const double cx = w / 2, cy = h / 2, r = h * 0.2;
  cairo_set_line_width(cr, h * 5.5 / 160);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  shapes::SetColour(cr, Colour::Hex(kBlue));
  for (int t = 0; t < 2; ++t) {
    for (int i = 0; i < 3; ++i) {
      // With t = 0 the first corner is at -90 degrees, which is up because y grows downwards; t =
      // 1 adds half a turn for the triangle pointing down. Closing each one before its stroke
      // gives the last corner a mitred join like the others.
      const double a = -kPi / 2 + t * kPi + i * 2 * kPi / 3;
      const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
      if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_stroke(cr);
  }
}

void Korea(cairo_t* cr, double w, double h) {
  Rect(cr, 0, 0, w, h, 0xFFFFFF);
  const double cx = w / 2, cy = h / 2, r = h / 4;
  const double axis = std::atan2(h, w);  // the diagonal from the upper hoist to the lower fly
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, axis);
  // Upper half red, lower blue; the S between them is two small half circles on the axis.
  // Red's round head lies on the hoist side, blue's on the fly side.
  cairo_arc(cr, 0, 0, r, kPi, 2 * kPi);
  // The arcs are chained so that each begins where the previous one ends: (r, 0), then the centre,
  // then (-r, 0). Running the first small arc backwards bends it into the red half, while the
  // second bulges out of it. The blue shape follows the same two curves, so the halves fit without
  // a gap.
  cairo_arc_negative(cr, r / 2, 0, r / 2, 0, -kPi);
  cairo_arc(cr, -r / 2, 0, r / 2, 0, kPi);
  cairo_close_path(cr);
  Fill(cr, 0xCD2E3A);
  cairo_arc(cr, 0, 0, r, 0, kPi);
  cairo_arc_negative(cr, -r / 2, 0, r / 2, kPi, 0);
  cairo_arc(cr, r / 2, 0, r / 2, kPi, 2 * kPi);
  cairo_close_path(cr);
  Fill(cr, 0x0047A0);
  cairo_restore(cr);
  // Trigrams: bars of each, from the inside out; a broken bar is two halves.
  struct Trigram { double angle; bool solid[3]; };
  const double diag = std::atan2(h, w);
  const Trigram trigrams[4] = {
      {kPi + diag, {true, true, true}},     // upper hoist: three solid
      {-diag, {false, true, false}},        // upper fly
      {kPi - diag, {true, false, true}},    // lower hoist
      {diag, {false, false, false}},        // lower fly: three broken
  };
  const double barLen = h / 4, barW = h / 24, gap = h / 48;
  for (const Trigram& t : trigrams) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, t.angle);
    for (int i = 0; i < 3; ++i) {
      // After the rotation x points outwards from the centre, so d is the distance to a bar's
      // inner edge. With h = 96 the radius is 24, the bars are 4 thick and the gap is 2, which
      // puts them at 36, 42 and 48. The same gap splits a broken bar into two halves of 11.
      const double d = r * 1.5 + i * (barW + gap);
      if (t.solid[i]) {
        cairo_rectangle(cr, d, -barLen / 2, barW, barLen);
      } else {
        cairo_rectangle(cr, d, -barLen / 2, barW, barLen / 2 - gap / 2);
        cairo_rectangle(cr, d, gap / 2, barW, barLen / 2 - gap / 2);
      }
    }
    Fill(cr, 0x000000);
    cairo_restore(cr);
  }
}

void Mexico(cairo_t* cr, double w, double h) {
  VerticalBands(cr, w, h, {0x006847, 0xFFFFFF, 0xCE1126});
  const double cx = w / 2, cy = h / 2, s = h * 0.16;
  // Wreath.
  cairo_new_sub_path(cr);
  // Angles run clockwise on screen because y points down, so 0.15 pi to 0.85 pi is the lower part
  // of the circle and the wreath stays open at the top.
  cairo_arc(cr, cx, cy + s * 0.1, s * 1.15, kPi * 0.15, kPi * 0.85);
  cairo_set_line_width(cr, s * 0.28);
  shapes::SetColour(cr, Colour::Hex(0x3E8E3A));
  cairo_stroke(cr);
  // Cactus.
  shapes::Ellipse(cr, cx, cy + s * 0.55, s * 0.5, s * 0.22);
  Fill(cr, 0x4E9A3C);
  // Eagle: body, raised wing, head with a snake in the beak.
  shapes::Ellipse(cr, cx + s * 0.05, cy, s * 0.42, s * 0.5);
  Fill(cr, 0x7A4A1E);
  cairo_move_to(cr, cx - s * 0.2, cy - s * 0.1);
  cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.4, cx - s * 0.8, cy - s * 1.0, cx - s * 0.4, cy - s * 0.95);
  cairo_curve_to(cr, cx - s * 0.3, cy - s * 0.6, cx - s * 0.1, cy - s * 0.45, cx + s * 0.1, cy - s * 0.3);
  cairo_close_path(cr);
  Fill(cr, 0x5C3414);
  Disc(cr, cx + s * 0.38, cy - s * 0.45, s * 0.2, 0x6A3E18);
  cairo_move_to(cr, cx + s * 0.5, cy - s * 0.35);
  cairo_curve_to(cr, cx + s * 0.8, cy - s * 0.2, cx + s * 0.55, cy + s * 0.05, cx + s * 0.85, cy + s * 0.2);
  cairo_set_line_width(cr, s * 0.1);
  shapes::SetColour(cr, Colour::Hex(0x2F7A2C));
  cairo_stroke(cr);
}

void Norway(cairo_t* cr, double w, double h) {
  Rect(cr, 0, 0, w, h, 0xBA0C2F);
  // White must come first: the blue cross has the same centre and half the thickness, which leaves
  // a white edge of 1 / 16 of the height on both sides.
  NordicCross(cr, w, h, 8.0 / 22.0, 4.0 / 16.0, 0xFFFFFF);
  NordicCross(cr, w, h, 8.0 / 22.0, 2.0 / 16.0, 0x00205B);
}

void Philippines(cairo_t* cr, double w, double h) {
  HorizontalBands(cr, w, h, {0x0038A8, 0xCE1126});
  // 0.866 is the height of an equilateral triangle of side 1, so all three sides equal h. The sun
  // sits at a third of that height from the hoist, which is the triangle's centre.
  const double apex = h * 0.866;
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, apex, h / 2);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  Fill(cr, 0xFFFFFF);
  constexpr std::uint32_t kGold = 0xFCD116;
  const double sx = apex / 3, sy = h / 2, r = h * 0.09;
  Disc(cr, sx, sy, r, kGold);
  for (int i = 0; i < 8; ++i) {
    const double a = i * kPi / 4;
    cairo_save(cr);
    cairo_translate(cr, sx, sy);
    cairo_rotate(cr, a);
    cairo_move_to(cr, r * 1.1, -r * 0.28);
    cairo_line_to(cr, r * 2.1, 0);
    cairo_line_to(cr, r * 1.1, r * 0.28);
    cairo_close_path(cr);
    Fill(cr, kGold);
    cairo_restore(cr);
  }
  const double m = h * 0.09;
  StarAt(cr, m * 1.1, m * 1.2, m * 0.7, kGold);
  StarAt(cr, m * 1.1, h - m * 1.2, m * 0.7, kGold);
  StarAt(cr, apex - m * 1.6, h / 2, m * 0.7, kGold, kPi / 2);
}

void Portugal(cairo_t* cr, double w, double h) {
  Rect(cr, 0, 0, w * 0.4, h, 0x006600);
  Rect(cr, w * 0.4, 0, w * 0.6, h, 0xFF0000);
  const double cx = w * 0.4, cy = h / 2, r = h * 0.26;
  constexpr std::uint32_t kYellow = 0xFFE000;
  // This colour and line width serve all four strokes of the sphere, since stroking clears only
  // the path. The shield is painted afterwards and hides the lines behind it.
  shapes::SetColour(cr, Colour::Hex(kYellow));
  cairo_set_line_width(cr, r * 0.11);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_stroke(cr);
  shapes::Ellipse(cr, cx, cy, r, r * 0.35);
  cairo_stroke(cr);
  shapes::Ellipse(cr, cx, cy, r * 0.35, r);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - r, cy);
  cairo_line_to(cr, cx + r, cy);
  cairo_stroke(cr);
  // Shield: red border, white field with five blue escutcheons.
  const double sw = r * 0.95, sh = r * 1.1;
  shapes::RoundedRect(cr, cx - sw / 2, cy - sh / 2, sw, sh, sw * 0.45);
  Fill(cr, 0xFF0000);
  shapes::RoundedRect(cr, cx - sw * 0.32, cy - sh * 0.33, sw * 0.64, sh * 0.68, sw * 0.3);
  Fill(cr, 0xFFFFFF);
  const double q = sw * 0.14;
  // Offsets are in units of q, measured from the shield's centre. Neighbours are 1.2 q apart but
  // only 0.8 q wide and 0.9 q high, so white shows between them.
  const double spots[5][2] = {{0, -1.2}, {-1.2, 0}, {0, 0}, {1.2, 0}, {0, 1.2}};
  for (const auto& p : spots) Rect(cr, cx + p[0] * q - q * 0.4, cy + p[1] * q - q * 0.45, q * 0.8, q * 0.9, 0x003399);
}

void Serbia(cairo_t* cr, double w, double h) {
  HorizontalBands(cr, w, h, {0xC6363C, 0x0C4076, 0xFFFFFF});
  const double cx = w * 0.36, cy = h * 0.47, s = h * 0.3;
  // Crown.
  cairo_move_to(cr, cx - s * 0.45, cy - s * 0.78);
  cairo_line_to(cr, cx - s * 0.5, cy - s * 1.1);
  cairo_line_to(cr, cx - s * 0.2, cy - s * 0.95);
  cairo_line_to(cr, cx, cy - s * 1.2);
  cairo_line_to(cr, cx + s * 0.2, cy - s * 0.95);
  cairo_line_to(cr, cx + s * 0.5, cy - s * 1.1);
  cairo_line_to(cr, cx + s * 0.45, cy - s * 0.78);
  cairo_close_path(cr);
  Fill(cr, 0xE2B13C);
  // Red shield.
  cairo_move_to(cr, cx - s * 0.7, cy - s * 0.75);
  cairo_line_to(cr, cx + s * 0.7, cy - s * 0.75);
  cairo_line_to(cr, cx + s * 0.7, cy + s * 0.2);
  cairo_curve_to(cr, cx + s * 0.7, cy + s * 0.8, cx, cy + s * 1.0, cx, cy + s * 1.0);
  cairo_curve_to(cr, cx, cy + s * 1.0, cx - s * 0.7, cy + s * 0.8, cx - s * 0.7, cy + s * 0.2);
  cairo_close_path(cr);
  shapes::SetColour(cr, Colour::Hex(0xC6363C));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  shapes::SetColour(cr, Colour::Hex(0xE2B13C));
  cairo_stroke(cr);
  // White double-headed eagle: spread wings, two heads, tail.
  shapes::SetColour(cr, Colour::Hex(0xFFFFFF));
  // Multiplying each x offset by side mirrors one wing and head to the other half. The white set
  // before the loop also serves the tail, as filling does not change the source colour.
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, cx, cy - s * 0.15);
    cairo_curve_to(cr, cx + side * s * 0.3, cy - s * 0.55, cx + side * s * 0.6, cy - s * 0.45,
                   cx + side * s * 0.62, cy - s * 0.1);
    cairo_curve_to(cr, cx + side * s * 0.5, cy + s * 0.05, cx + side * s * 0.3, cy + s * 0.2,
                   cx, cy + s * 0.3);
    cairo_close_path(cr);
    cairo_fill(cr);
    shapes::Ellipse(cr, cx + side * s * 0.16, cy - s * 0.45, s * 0.1, s * 0.1);
    cairo_fill(cr);
  }
  cairo_move_to(cr, cx - s * 0.15, cy + s * 0.25);
  cairo_line_to(cr, cx + s * 0.15, cy + s * 0.25);
  cairo_line_to(cr, cx, cy + s * 0.7);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void SaudiArabia(cairo_t* cr, double w, double h) {
  Rect(cr, 0, 0, w, h, 0x006C35);
  // The shahada, shaped right to left, above a sword pointing to the hoist.
  TextPainter text({"Noto Naskh Arabic", h * 0.2, true, false});
  const std::string shahada = "لا إله إلا الله محمد رسول الله";
  // The text is fitted to 72 percent of the width before its path is added, so a wider fallback
  // font should not push it over the edges. AddPath only builds the outline; the fill below paints
  // it.
  TextPainter fitted = text.FittedTo(cr, shahada, w * 0.72);
  fitted.AddPath(cr, shahada, w / 2, h * 0.5, TextPainter::Align::kCentre);
  Fill(cr, 0xFFFFFF);
  const double y = h * 0.7;
  cairo_move_to(cr, w * 0.2, y);
  cairo_curve_to(cr, w * 0.35, y + h * 0.035, w * 0.6, y + h * 0.035, w * 0.72, y + h * 0.02);
  cairo_line_to(cr, w * 0.72, y - h * 0.02);
  cairo_curve_to(cr, w * 0.6, y - h * 0.005, w * 0.35, y - h * 0.01, w * 0.2, y);
  cairo_close_path(cr);
  Fill(cr, 0xFFFFFF);
  // The guard starts where the blade ends, at 0.72 w, and the grip starts where the guard ends, at
  // 0.735 w. Moving one part means moving the others.
  Rect(cr, w * 0.72, y - h * 0.045, w * 0.015, h * 0.09, 0xFFFFFF);
  Rect(cr, w * 0.735, y - h * 0.015, w * 0.07, h * 0.03, 0xFFFFFF);
}

void Thailand(cairo_t* cr, double w, double h) {
  // The middle colour is listed twice to make that band double, giving proportions of 1, 1, 2, 1,
  // 1.
  HorizontalBands(cr, w, h, {0xA51931, 0xF4F5F8, 0x2D2A4A, 0x2D2A4A, 0xF4F5F8, 0xA51931});
}

void Turkey(cairo_t* cr, double w, double h) {
  Rect(cr, 0, 0, w, h, 0xE30A17);
  const double g = h;
  Crescent(cr, g * 0.5, h / 2, g * 0.25, g * 0.2, g * 0.0625, 0, 0xFFFFFF);
  // The centre lies 0.8225 h from the hoist. With a radius of 0.125 h the star reaches back to
  // 0.6975 h, inside the hollow disc that ends at 0.7625 h.
  StarAt(cr, g * 0.5 + g * 0.0625 + g * 0.2 + g * 0.06, h / 2, g * 0.125, 0xFFFFFF, -kPi / 2);
}

void Pakistan(cairo_t* cr, double w, double h) {
  Rect(cr, 0, 0, w, h, 0x01411C);
  Rect(cr, 0, 0, w * 0.25, h, 0xFFFFFF);
  // 0.625 w is the middle of the green part, which runs from 0.25 w to the fly.
  const double cx = w * 0.625, cy = h / 2;
  const double toward = -kPi / 4;  // the crescent opens to the upper fly corner
  Crescent(cr, cx, cy, h * 0.3, h * 0.275, h * 0.1, toward, 0xFFFFFF);
  StarAt(cr, cx + h * 0.2 * std::cos(toward), cy + h * 0.2 * std::sin(toward) * 1.0, h * 0.1,
         0xFFFFFF, toward + kPi / 2 + kPi);
}

// A round badge in a corner with a letter of the language's script.
void LetterBadge(cairo_t* cr, double w, double h, const std::string& family, const std::string& letter) {
  // The badge keeps 0.06 h from the right and lower edges, of which half the rim's stroke takes
  // 0.0175 h. At h = 100 the radius is 20 and the letter's size 25.
  const double r = h * 0.2;
  const double cx = w - r - h * 0.06, cy = h - r - h * 0.06;
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  shapes::SetColour(cr, palette::kCream);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, h * 0.035);
  shapes::SetColour(cr, palette::kGoldDark);
  cairo_stroke(cr);
  TextPainter text({family, r * 1.25, true, false});
  text.AddPath(cr, letter, cx, cy + r * 0.42, TextPainter::Align::kCentre);
  shapes::SetColour(cr, palette::kInk);
  cairo_fill(cr);
}

}  // namespace

// Codes are matched exactly, including case. The helpers return void, so returning their call
// simply ends the search; a code that matches nothing, such as an empty one, falls through to the
// exception. A new design needs a branch before that throw and must cover the whole field.
void FlagPainter::PaintField(cairo_t* cr, std::string_view code, double w, double h) {
  if (code == "uk") return UnionJack(cr, w, h);
  if (code == "us") return StarsAndStripes(cr, w, h);
  if (code == "bd") {
    Rect(cr, 0, 0, w, h, 0x006A4E);
    return Disc(cr, w * 0.45, h / 2, w * 0.2, 0xF42A41);
  }
  if (code == "br") return Brazil(cr, w, h);
  if (code == "cn") return China(cr, w, h);
  if (code == "cz") {
    HorizontalBands(cr, w, h, {0xFFFFFF, 0xD7141A});
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w / 2, h / 2);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    return Fill(cr, 0x11457E);
  }
  if (code == "de") return HorizontalBands(cr, w, h, {0x000000, 0xDD0000, 0xFFCE00});
  if (code == "dk") {
    Rect(cr, 0, 0, w, h, 0xC8102E);
    return NordicCross(cr, w, h, 14.0 / 37.0, 4.0 / 28.0, 0xFFFFFF);
  }
  if (code == "es") return Spain(cr, w, h);
  if (code == "fi") {
    Rect(cr, 0, 0, w, h, 0xFFFFFF);
    return NordicCross(cr, w, h, 6.5 / 18.0, 3.0 / 11.0, 0x002F6C);
  }
  if (code == "fr") return VerticalBands(cr, w, h, {0x0055A4, 0xFFFFFF, 0xEF4135});
  if (code == "gr") return Greece(cr, w, h);
  if (code == "hi") return India(cr, w, h);
  if (code == "hk") return HongKong(cr, w, h);
  if (code == "id") return HorizontalBands(cr, w, h, {0xCE1126, 0xFFFFFF});
  if (code == "il") return Israel(cr, w, h);
  if (code == "it") return VerticalBands(cr, w, h, {0x009246, 0xFFFFFF, 0xCE2B37});
  if (code == "jp") {
    Rect(cr, 0, 0, w, h, 0xFFFFFF);
    return Disc(cr, w / 2, h / 2, h * 0.3, 0xBC002D);
  }
  // The bands are the same as for "id", so the badge is what tells the two apart. The same holds
  // for "my" and "hi" further down.
  if (code == "jw") {
    HorizontalBands(cr, w, h, {0xCE1126, 0xFFFFFF});
    return LetterBadge(cr, w, h, "Noto Sans Javanese", "ꦗ");
  }
  if (code == "kr") return Korea(cr, w, h);
  if (code == "mx") return Mexico(cr, w, h);
  if (code == "my") {
    India(cr, w, h);
    return LetterBadge(cr, w, h, "Noto Sans Malayalam", "മ");
  }
  if (code == "nl") return HorizontalBands(cr, w, h, {0xAE1C28, 0xFFFFFF, 0x21468B});
  if (code == "no") return Norway(cr, w, h);
  if (code == "ph") return Philippines(cr, w, h);
  if (code == "pl") return HorizontalBands(cr, w, h, {0xFFFFFF, 0xDC143C});
  if (code == "pt") return Portugal(cr, w, h);
  if (code == "rs") return Serbia(cr, w, h);
  if (code == "ru") return HorizontalBands(cr, w, h, {0xFFFFFF, 0x0039A6, 0xD52B1E});
  if (code == "sa") return SaudiArabia(cr, w, h);
  if (code == "se") {
    Rect(cr, 0, 0, w, h, 0x006AA7);
    return NordicCross(cr, w, h, 6.0 / 16.0, 2.0 / 10.0, 0xFECC00);
  }
  if (code == "th") return Thailand(cr, w, h);
  if (code == "tr") return Turkey(cr, w, h);
  if (code == "ua") return HorizontalBands(cr, w, h, {0x0057B7, 0xFFD700});
  if (code == "ur") return Pakistan(cr, w, h);
  if (code == "vn") {
    Rect(cr, 0, 0, w, h, 0xDA251D);
    // The lower tips of a five-pointed star reach only 0.81 of its radius below the centre, so a
    // centred star looks too high. The shift of 0.02 h leaves about 0.22 h above and 0.24 h below.
    return StarAt(cr, w / 2, h / 2 + h * 0.02, h * 0.3, 0xFFFF00);
  }
  throw std::invalid_argument("no flag is drawn for the code '" + std::string(code) + "'");
}

ArtSurface FlagPainter::Paint(std::string_view code) {
  const double margin = 3.0;
  const double w = kWidth - 2 * margin;
  const double h = kHeight - 2 * margin;
  // The field has its own surface, so line caps, joins and widths set by a design cannot affect
  // the finishing below. An unknown code throws here, before the flag surface is created.
  ArtSurface field(static_cast<int>(w), static_cast<int>(h));
  PaintField(field.Cr(), code, w, h);

  ArtSurface flag(kWidth, kHeight);
  cairo_t* cr = flag.Cr();
  // A soft drop shadow under the cloth.
  {
    // Only the shadow is blurred, so it needs a separate surface. It is pasted before the cloth
    // and sits 1.5 pixels lower, so that it shows mainly along the bottom edge.
    ArtSurface shadow(kWidth, kHeight);
    shapes::RoundedRect(shadow.Cr(), margin, margin + 1.5, w, h, 7);
    shapes::SetColour(shadow.Cr(), palette::kInk.WithAlpha(0.45));
    cairo_fill(shadow.Cr());
    shadow.Blur(3);
    flag.Paste(shadow, 0, 0);
  }
  shapes::RoundedRect(cr, margin, margin, w, h, 7);
  cairo_save(cr);
  // The rounded outline is used twice: as the clip for the cloth and sheen, and for the final
  // stroke. It survives because painting does not consume a path and restoring does not reset it.
  cairo_clip_preserve(cr);
  cairo_set_source_surface(cr, field.Surface(), margin, margin);
  cairo_paint(cr);
  // Cloth sheen: a light diagonal band and a faint darkening at the fly.
  cairo_pattern_t* sheen = cairo_pattern_create_linear(margin, margin, margin + w, margin + h);
  cairo_pattern_add_color_stop_rgba(sheen, 0.0, 1, 1, 1, 0.18);
  // The two transparent stops let the gradient change from white to black between 0.35 and 0.6
  // without a visible grey band.
  cairo_pattern_add_color_stop_rgba(sheen, 0.35, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(sheen, 0.6, 0, 0, 0, 0.0);
  cairo_pattern_add_color_stop_rgba(sheen, 1.0, 0, 0, 0, 0.14);
  cairo_set_source(cr, sheen);
  cairo_paint(cr);
  // The context holds its own reference to the pattern, so this releases only the one taken at
  // creation.
  cairo_pattern_destroy(sheen);
  cairo_restore(cr);
  // Stroking after the restore lets the outer half of the line show, which the clip would have cut
  // away.
  cairo_set_line_width(cr, 1.2);
  shapes::SetColour(cr, palette::kInk.WithAlpha(0.55));
  cairo_stroke(cr);
  return flag;
}

}  // namespace glimmer::art
