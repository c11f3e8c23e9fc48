/*
 * Paints the scenery behind a scene's objects, with one painter for each backdrop kind, working
 * from the farthest layer to the nearest so that each layer hides the lower part of the one
 * before. Random placement comes from generators seeded by the backdrop, so the same backdrop
 * repaints the same picture. The draws form one sequence per painter: adding, removing or
 * reordering one shifts whatever is drawn after it. Sky has a generator of its own and stays out
 * of that sequence.
 */
#include "backdrop_painter.h"

#include <cmath>

#include "level_rng.h"
#include "storybook_brush.h"

namespace glimmer::content {
namespace {

// The canvas in user units, the same 480 x 350 picture that the scene record measures in. Layers
// run to these edges, and the literal positions below assume this size.
constexpr double kWidth = 480.0;
constexpr double kHeight = 350.0;

void SetSource(cairo_t* cr, const Rgb& c, double alpha = 1.0) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Fills the path the caller has built and clears it, so an outline afterwards needs the path
// traced again. Above `top` and below `bottom` the end colours simply continue. The gradient stays
// the current source, and Cairo holds its own reference to it, which is why the pattern can be
// destroyed here.
void VerticalGradient(cairo_t* cr, double top, double bottom, const Rgb& from, const Rgb& to) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgb(pattern, 0, from.r, from.g, from.b);
  cairo_pattern_add_color_stop_rgb(pattern, 1, to.r, to.g, to.b);
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

// A gently rolling skyline: a sum of three sines with seeded phases.
struct Ridge {
  // The weights 0.55, 0.3 and 0.15 add up to 1, so the line never leaves base ± amplitude: base
  // 164 with amplitude 16 stays between 148 and 180. The layer offsets below count on this. f1 is
  // in radians per pixel.
  double base, amplitude, p1, p2, p3, f1;
  double At(double x) const {
    return base + amplitude * (0.55 * std::sin(x * f1 + p1) + 0.3 * std::sin(x * f1 * 2.3 + p2) +
                               0.15 * std::sin(x * f1 * 5.1 + p3));
  }
};

// Braces evaluate their values from left to right, which fixes the order of the four draws. The
// main wave is about 450 to 1050 pixels long, so the canvas shows roughly one swell or less.
Ridge MakeRidge(LevelRng& rng, double base, double amplitude) {
  return Ridge{base, amplitude, rng.Real(0, 6.28), rng.Real(0, 6.28), rng.Real(0, 6.28),
               rng.Real(0.006, 0.014)};
}

// Covers everything from the ridge down to the bottom edge. The step of 8 divides 480 evenly, so
// the last point lands exactly on the right edge; another step could leave a slanted gap there.
void FillRidge(cairo_t* cr, const Ridge& ridge, const Rgb& top, const Rgb& bottom) {
  cairo_new_path(cr);
  cairo_move_to(cr, 0, kHeight);
  for (double x = 0; x <= kWidth; x += 8) cairo_line_to(cr, x, ridge.At(x));
  cairo_line_to(cr, kWidth, kHeight);
  cairo_close_path(cr);
  VerticalGradient(cr, ridge.base - ridge.amplitude, kHeight, top, bottom);
  // The fill has cleared the path. This second trace is left open so that only the skyline is
  // stroked, not the sides and the bottom.
  cairo_new_path(cr);
  for (double x = 0; x <= kWidth; x += 8) {
    if (x == 0) cairo_move_to(cr, x, ridge.At(x)); else cairo_line_to(cr, x, ridge.At(x));
  }
  SetSource(cr, top.Shade(1.15), 0.8);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
}

void Tufts(cairo_t* cr, LevelRng& rng, double top, double bottom, const Rgb& colour, int count) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < count; ++i) {
    const double x = rng.Real(0, kWidth);
    const double y = rng.Real(top, bottom);
    // Blades grow towards the viewer, from 3 at `top` to nearly 8 at `bottom`. With 204 and 350, a
    // tuft at y 277 gets 3 + 5 * 73 / 147, about 5.5. The + 1 keeps the divisor from being zero
    // when both limits are equal.
    const double h = 3 + 5 * (y - top) / (bottom - top + 1);
    cairo_new_path(cr);
    for (double dx : {-2.5, 0.0, 2.5}) {
      cairo_move_to(cr, x + dx * 0.4, y);
      cairo_line_to(cr, x + dx, y - h * (dx == 0 ? 1.2 : 0.8));
    }
    SetSource(cr, colour, 0.7);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
  }
}

// A thin far-away cloud: a few flattened, overlapping ellipses.
void SoftCloud(cairo_t* cr, double x, double y, double w, double alpha) {
  // The ellipses are painted opaque into a group that is then blended once. Giving each its own
  // alpha would show brighter patches where they overlap.
  cairo_push_group(cr);
  for (int i = 0; i < 4; ++i) {
    cairo_new_path(cr);
    cairo_save(cr);
    // For w = 100 the centres lie at -37.5, -12.5, 12.5 and 37.5 from x, and every second ellipse
    // sits 6 higher and is 10 instead of 7 in half-height.
    cairo_translate(cr, x + (i - 1.5) * w * 0.25, y - (i % 2) * w * 0.06);
    cairo_scale(cr, w * 0.24, w * (0.07 + 0.03 * (i % 2)));
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

}  // namespace

// The save and restore keep line width, line cap and source changes away from the caller. The
// current path is not part of that state: each painter starts a new one, so a path the caller left
// unfinished is lost.
void BackdropPainter::Paint(cairo_t* cr, const Backdrop& backdrop) {
  cairo_save(cr);
  switch (backdrop.kind) {
    case BackdropKind::kLandscape: Hills(cr, backdrop); break;
    case BackdropKind::kShore: Shore(cr, backdrop); break;
    case BackdropKind::kRoom: Room(cr, backdrop); break;
    case BackdropKind::kStreet: Street(cr, backdrop); break;
    case BackdropKind::kUnderwater: Underwater(cr, backdrop); break;
    case BackdropKind::kSpace: Space(cr, backdrop); break;
    case BackdropKind::kDeck: Deck(cr, backdrop); break;
  }
  cairo_restore(cr);
}

void BackdropPainter::Sky(cairo_t* cr, const Backdrop& b, double bottom) {
  // A separate seed keeps the number of draws made here, which differs between stars and clouds,
  // from shifting the hills, waves or houses painted by the caller.
  LevelRng rng(b.seed ^ 0x5a5a5a5aU);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, kWidth, bottom);
  VerticalGradient(cr, 0, bottom, b.skyTop, b.skyBottom);
  if (b.sunGlow) {
    const double x = rng.Real(60, 420);
    // The outer stop has alpha 0 and continues beyond the radius, so filling the whole sky
    // rectangle tints only the disc, and the glow is cut off at `bottom`.
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, bottom * 0.35, 4, x, bottom * 0.35, 150);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.97, 0.8, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.97, 0.8, 0);
    cairo_set_source(cr, glow);
    cairo_rectangle(cr, 0, 0, kWidth, bottom);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  }
  if (b.stars) {
    for (int i = 0; i < 90; ++i) {
      const double x = rng.Real(0, kWidth), y = rng.Real(0, bottom);
      cairo_new_path(cr);
      cairo_arc(cr, x, y, rng.Real(0.5, 1.5), 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 1, 1, 0.9, rng.Real(0.5, 1.0));
      cairo_fill(cr);
    }
  } else {
    for (int i = 0; i < 3; ++i) {
      // The max keeps the upper limit above the lower one of 20 for a very low sky. With bottom
      // 190 the clouds lie between 20 and 95.
      SoftCloud(cr, rng.Real(20, 460), rng.Real(20, std::max(30.0, bottom * 0.5)),
                rng.Real(90, 150), 0.5);
    }
  }
}

// Layers sky, peaks, two ridges, ground, lake, path and tufts in that order. The optional parts
// draw from the shared generator only when switched on, so toggling one also moves the random
// details that follow it.
void BackdropPainter::Hills(cairo_t* cr, const Backdrop& b) {
  LevelRng rng(b.seed);
  // The sky reaches below the horizon because the far ridge can dip to horizon + 10; ending it
  // higher could leave unpainted canvas in the dips.
  Sky(cr, b, b.horizon + 20);
  if (b.mountains || b.volcano) {
    // A volcano takes precedence over mountains and stands alone near the middle. Mountains each
    // get an equal slot: with four, the centres start at 60, 180, 300 and 420 and move by up to
    // 30. Their flat base at horizon + 10 is as low as the far ridge can go, so the ridge hides
    // it.
    const int peaks = b.volcano ? 1 : rng.Int(3, 4);
    for (int i = 0; i < peaks; ++i) {
      const double cx = b.volcano ? rng.Real(160, 320) : (i + 0.5) * kWidth / peaks + rng.Real(-30, 30);
      const double half = b.volcano ? 170 : rng.Real(80, 120);
      const double top = b.horizon - (b.volcano ? 120 : rng.Real(70, 120));
      cairo_new_path(cr);
      if (b.volcano) {
        cairo_move_to(cr, cx - half, b.horizon + 10);
        cairo_line_to(cr, cx - 26, top);
        cairo_line_to(cr, cx + 26, top);
        cairo_line_to(cr, cx + half, b.horizon + 10);
      } else {
        cairo_move_to(cr, cx - half, b.horizon + 10);
        cairo_line_to(cr, cx, top);
        cairo_line_to(cr, cx + half, b.horizon + 10);
      }
      cairo_close_path(cr);
      VerticalGradient(cr, top, b.horizon, b.far.Shade(1.1), b.far.Shade(0.85));
      if (b.snowCaps && !b.volcano) {
        const double capH = (b.horizon + 10 - top) * 0.28;
        // Scaling the width by the same ratio as the height keeps the cap's lower corners on the
        // slopes. For horizon 170, top 80 and half 100, the peak is 100 high and both capH and
        // capW are 28.
        const double capW = half * capH / (b.horizon + 10 - top);
        cairo_new_path(cr);
        cairo_move_to(cr, cx - capW, top + capH);
        cairo_line_to(cr, cx, top);
        cairo_line_to(cr, cx + capW, top + capH);
        cairo_line_to(cr, cx + capW * 0.4, top + capH * 0.8);
        cairo_line_to(cr, cx, top + capH * 1.05);
        cairo_line_to(cr, cx - capW * 0.4, top + capH * 0.8);
        cairo_close_path(cr);
        SetSource(cr, Rgb::Hex(0xf7f7fb));
        cairo_fill(cr);
      }
      if (b.volcano) {
        cairo_new_path(cr);
        // Starts and ends on the crater rim, so the 26 must match the one in the cone's outline
        // above.
        cairo_move_to(cr, cx - 26, top);
        cairo_line_to(cr, cx - 10, top + 50);
        cairo_line_to(cr, cx + 4, top + 22);
        cairo_line_to(cr, cx + 16, top + 64);
        cairo_line_to(cr, cx + 26, top);
        cairo_close_path(cr);
        SetSource(cr, Rgb::Hex(0xf2702e));
        cairo_fill(cr);
        for (int s = 0; s < 3; ++s) {
          SoftCloud(cr, cx + s * 22 - 10, top - 20 - s * 22, 60 + s * 16, 0.45);
        }
      }
    }
  }
  const Ridge far = MakeRidge(rng, b.horizon - 6, 16);
  FillRidge(cr, far, b.far, b.far.Mix(b.near, 0.5));
  const Ridge near = MakeRidge(rng, b.horizon + 10, 10);
  FillRidge(cr, near, b.near, b.near.Shade(0.9));
  cairo_new_path(cr);
  cairo_move_to(cr, 0, kHeight);
  const Ridge ground = MakeRidge(rng, b.horizon + 28, 5);
  for (double x = 0; x <= kWidth; x += 8) cairo_line_to(cr, x, ground.At(x));
  cairo_line_to(cr, kWidth, kHeight);
  cairo_close_path(cr);
  VerticalGradient(cr, b.horizon + 20, kHeight, b.groundTop, b.groundBottom);
  if (b.lake) {
    const double cx = b.lakeX;
    cairo_new_path(cr);
    // The unit circle is stretched into the lake's ellipse, and the restore comes before the fill
    // so that the gradient rows are read in picture coordinates. Centre + 60 and half-height 26
    // give the rows horizon + 34 to + 86; the gradient and the note on lakeX depend on the same
    // numbers.
    cairo_save(cr);
    cairo_translate(cr, cx, b.horizon + 60);
    cairo_scale(cr, 150, 26);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    VerticalGradient(cr, b.horizon + 34, b.horizon + 86, b.water.Shade(1.15), b.water.Shade(0.9));
    // The ripples stay on the water: they run at most from cx - 90 to cx + 100, and in the lowest
    // row, horizon + 76, the lake still reaches about 118 to each side.
    for (int i = 0; i < 5; ++i) {
      const double y = b.horizon + 48 + i * 7;
      const double x = cx + rng.Real(-90, 60);
      cairo_new_path(cr);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + rng.Real(16, 40), y);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
      cairo_set_line_width(cr, 1.4);
      cairo_stroke(cr);
    }
  }
  if (b.path) {
    const double top = b.horizon + 30;
    const double x0 = rng.Real(200, 280);
    const double bend = rng.Real(-80, 80);
    cairo_new_path(cr);
    // The path widens from 8 pixels at the far end to 120 at the bottom edge, which gives the
    // perspective. It comes after the lake and so runs over it where they meet.
    cairo_move_to(cr, x0 - 4, top);
    cairo_curve_to(cr, x0 + bend, top + 60, x0 - bend - 40, kHeight - 60, x0 - 60, kHeight);
    cairo_line_to(cr, x0 + 60, kHeight);
    cairo_curve_to(cr, x0 - bend + 40, kHeight - 60, x0 + bend + 10, top + 60, x0 + 4, top);
    cairo_close_path(cr);
    VerticalGradient(cr, top, kHeight, Rgb::Hex(0xe6cf9c), Rgb::Hex(0xcfae74));
  }
  // The ground line dips to horizon + 33 at most, so tufts starting at + 34 always stand on the
  // ground layer.
  if (b.tufts) Tufts(cr, rng, b.horizon + 34, kHeight, b.groundTop.Shade(0.7), 70);
}

void BackdropPainter::Shore(cairo_t* cr, const Backdrop& b) {
  LevelRng rng(b.seed);
  // The sky runs 2 pixels under the water, so no seam shows when the horizon is not a whole
  // number.
  Sky(cr, b, b.horizon + 2);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, b.horizon, kWidth, kHeight - b.horizon);
  VerticalGradient(cr, b.horizon, b.horizon + 90, b.water.Shade(0.85), b.water.Shade(1.2));
  if (b.mountains) {
    // A far island on the horizon.
    const double cx = rng.Real(80, 400);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 70, b.horizon + 1);
    cairo_curve_to(cr, cx - 40, b.horizon - 30, cx + 30, b.horizon - 34, cx + 70, b.horizon + 1);
    cairo_close_path(cr);
    SetSource(cr, b.far);
    cairo_fill(cr);
  }
  for (int i = 0; i < 26; ++i) {
    const double y = rng.Real(b.horizon + 6, b.horizon + 80);
    const double x = rng.Real(0, kWidth);
    // Waves lengthen with nearness, from about 10 pixels at horizon + 6 to 32 at horizon + 80. The
    // beach is painted afterwards and covers those that reach past the waterline.
    const double w = 8 + (y - b.horizon) * 0.3;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + w * 0.3, y - 3, x + w * 0.7, y - 3, x + w, y);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // The beach, with a foamy edge.
  const Ridge shore = MakeRidge(rng, b.horizon + 88, 12);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, kHeight);
  for (double x = 0; x <= kWidth; x += 8) cairo_line_to(cr, x, shore.At(x));
  cairo_line_to(cr, kWidth, kHeight);
  cairo_close_path(cr);
  VerticalGradient(cr, b.horizon + 70, kHeight, b.groundTop, b.groundBottom);
  cairo_new_path(cr);
  for (double x = 0; x <= kWidth; x += 8) {
    if (x == 0) cairo_move_to(cr, x, shore.At(x)); else cairo_line_to(cr, x, shore.At(x));
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_set_line_width(cr, 3.0);
  cairo_stroke(cr);
  // The waterline lies at horizon + 100 at the lowest, so grains from + 110 on fall on sand.
  for (int i = 0; i < 60; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, rng.Real(0, kWidth), rng.Real(b.horizon + 110, kHeight), rng.Real(0.6, 1.4), 0,
              2 * M_PI);
    SetSource(cr, b.groundBottom.Shade(0.8), 0.6);
    cairo_fill(cr);
  }
}

void BackdropPainter::Room(cairo_t* cr, const Backdrop& b) {
  LevelRng rng(b.seed);
  const double floorY = b.horizon;
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, kWidth, floorY);
  VerticalGradient(cr, 0, floorY, b.wall.Shade(1.08), b.wall.Shade(0.92));
  // This source serves all three patterns, so nothing between here and their fills may set
  // another.
  cairo_set_source_rgba(cr, b.wallPattern.r, b.wallPattern.g, b.wallPattern.b, 0.35);
  if (b.wallPatternKind == 0) {
    for (double x = 0; x < kWidth; x += 32) {
      cairo_rectangle(cr, x, 0, 12, floorY);
    }
    cairo_fill(cr);
  } else if (b.wallPatternKind == 1) {
    for (double y = 14; y < floorY; y += 26) {
      // Odd rows shift by 14, half the spacing, to stagger the dots. Rows 14, 40 and 66 divide to
      // 0, 1 and 2. The diamonds below do the same with 18 of 36, and their last row may hang past
      // the floor line, since the floor is painted over it.
      for (double x = (static_cast<int>(y / 26) % 2) * 14.0 + 8; x < kWidth; x += 28) {
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 3.2, 0, 2 * M_PI);
        cairo_fill(cr);
      }
    }
  } else {
    for (double y = 0; y < floorY; y += 30) {
      for (double x = (static_cast<int>(y / 30) % 2) * 18.0; x < kWidth + 20; x += 36) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 7, y + 10);
        cairo_line_to(cr, x, y + 20);
        cairo_line_to(cr, x - 7, y + 10);
        cairo_close_path(cr);
        cairo_fill(cr);
      }
    }
  }
  // Floor boards converging on a vanishing point above the room.
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, floorY, kWidth, kHeight - floorY);
  VerticalGradient(cr, floorY, kHeight, b.floor.Shade(0.9), b.floor.Shade(1.1));
  const double vanishX = rng.Real(180, 300);
  cairo_set_line_width(cr, 1.0);
  SetSource(cr, b.floor.Shade(0.7), 0.6);
  for (double x = -400; x <= 880; x += 48) {
    // t comes to 1 whatever floorY is, so a board's upper end lies at 35% of its lower end's
    // distance from vanishX: with vanishX 240, a board ending at x 480 starts at 324.
    const double t = (floorY - (floorY - 300)) / 300.0;
    cairo_new_path(cr);
    cairo_move_to(cr, vanishX + (x - vanishX) * t * 0.35, floorY);
    cairo_line_to(cr, x, kHeight);
    cairo_stroke(cr);
  }
  // The gaps grow towards the viewer: with floorY 170 the lines fall at 188, 210.5 and about
  // 238.6.
  for (double y = floorY + 18; y < kHeight; y += 18 + (y - floorY) * 0.25) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, kWidth, y);
    SetSource(cr, b.floor.Shade(0.75), 0.35);
    cairo_stroke(cr);
  }
  if (b.rug) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, vanishX, floorY + (kHeight - floorY) * 0.62);
    cairo_scale(cr, 150, 34);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring before the stroke keeps the border evenly thick; under the 150 by 34 scale it
    // would be stretched sideways. The preserving fill leaves the ellipse in place for that
    // stroke.
    cairo_restore(cr);
    SetSource(cr, b.wallPattern.Shade(0.9));
    cairo_fill_preserve(cr);
    SetSource(cr, b.wallPattern.Shade(0.6));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, vanishX, floorY + (kHeight - floorY) * 0.62);
    cairo_scale(cr, 120, 24);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetSource(cr, Rgb::Hex(0xfaf0d8), 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  // Skirting board.
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, floorY - 10, kWidth, 10);
  VerticalGradient(cr, floorY - 10, floorY, Rgb::Hex(0xfaf3e6), Rgb::Hex(0xd9ccb4));
  cairo_new_path(cr);
  cairo_move_to(cr, 0, floorY);
  cairo_line_to(cr, kWidth, floorY);
  SetSource(cr, Rgb::Hex(0x6b5444));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

void BackdropPainter::Street(cairo_t* cr, const Backdrop& b) {
  LevelRng rng(b.seed);
  Sky(cr, b, b.horizon + 10);
  // Far rooftops.
  double x = -10;
  // Each house moves x on by at least 34 - 4 = 30 pixels, so the loop ends, and the last house
  // reaches or passes the right edge or leaves a gap of a few pixels.
  while (x < kWidth) {
    const double w = rng.Real(34, 70), h = rng.Real(40, 100);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, b.horizon - h, w, h + 10);
    SetSource(cr, b.far.Shade(rng.Real(0.92, 1.08)));
    cairo_fill(cr);
    // Windows collect in one path and are filled together. The wall has to be filled first, as
    // that also clears its rectangle from the path.
    for (double wy = b.horizon - h + 10; wy < b.horizon - 10; wy += 16) {
      for (double wx = x + 6; wx < x + w - 8; wx += 14) {
        cairo_rectangle(cr, wx, wy, 6, 8);
      }
    }
    SetSource(cr, b.far.Shade(1.3), 0.6);
    cairo_fill(cr);
    x += w + rng.Real(-4, 6);
  }
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, b.horizon, kWidth, kHeight - b.horizon);
  VerticalGradient(cr, b.horizon, kHeight, b.groundTop, b.groundBottom);
  // Paving stones.
  SetSource(cr, b.groundBottom.Shade(0.8), 0.5);
  cairo_set_line_width(cr, 1.0);
  // The step grows before it is added, so rows from 180 continue at 191.8 and about 205.7. The
  // upright joints are step * 1.18 long, which is exactly the distance to the next row.
  for (double y = b.horizon + 10, step = 10; y < kHeight; step *= 1.18, y += step) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, kWidth, y);
    cairo_stroke(cr);
    // Starting from a remainder that changes with y staggers the joints: at y 180 with step 10 it
    // is 558 mod 30, so the first joint is at 18.
    for (double sx = std::fmod(y * 3.1, step * 3); sx < kWidth; sx += step * 3) {
      cairo_new_path(cr);
      cairo_move_to(cr, sx, y);
      cairo_line_to(cr, sx, y + step * 1.18);
      cairo_stroke(cr);
    }
  }
}

// The sky colours serve as the water's gradient here. Rocks and sand are laid over the light rays,
// and the bubbles come last, so they can also float in front of the rocks.
void BackdropPainter::Underwater(cairo_t* cr, const Backdrop& b) {
  LevelRng rng(b.seed);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, kWidth, kHeight);
  VerticalGradient(cr, 0, kHeight, b.skyTop, b.skyBottom);
  for (int i = 0; i < 5; ++i) {
    const double x = rng.Real(0, kWidth);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 20, 0);
    cairo_line_to(cr, x + 20, 0);
    // Each ray leans to the right and widens from 40 to 60 pixels. Its gradient reaches alpha 0 at
    // this same height, so the cut-off end is not visible.
    cairo_line_to(cr, x + 80, kHeight * 0.8);
    cairo_line_to(cr, x + 20, kHeight * 0.8);
    cairo_close_path(cr);
    cairo_pattern_t* ray = cairo_pattern_create_linear(0, 0, 0, kHeight * 0.8);
    cairo_pattern_add_color_stop_rgba(ray, 0, 1, 1, 1, 0.22);
    cairo_pattern_add_color_stop_rgba(ray, 1, 1, 1, 1, 0);
    cairo_set_source(cr, ray);
    cairo_fill(cr);
    cairo_pattern_destroy(ray);
  }
  const Ridge rocks = MakeRidge(rng, b.horizon, 24);
  FillRidge(cr, rocks, b.far, b.far.Shade(0.9));
  const Ridge sand = MakeRidge(rng, b.horizon + 40, 10);
  FillRidge(cr, sand, b.groundTop, b.groundBottom);
  for (int i = 0; i < 40; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, rng.Real(0, kWidth), rng.Real(b.horizon + 60, kHeight), rng.Real(0.8, 2.0), 0,
              2 * M_PI);
    SetSource(cr, b.groundBottom.Shade(0.8), 0.5);
    cairo_fill(cr);
  }
  for (int i = 0; i < 18; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, rng.Real(0, kWidth), rng.Real(0, b.horizon), rng.Real(1.5, 3.5), 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
  }
}

void BackdropPainter::Space(cairo_t* cr, const Backdrop& b) {
  LevelRng rng(b.seed);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, kWidth, kHeight);
  VerticalGradient(cr, 0, kHeight, b.skyTop, b.skyBottom);
  for (int i = 0; i < 3; ++i) {
    const double x = rng.Real(40, 440), y = rng.Real(40, 260), r = rng.Real(80, 150);
    cairo_pattern_t* nebula = cairo_pattern_create_radial(x, y, 0, x, y, r);
    const Rgb& tint = i % 2 == 0 ? b.far : b.near;
    cairo_pattern_add_color_stop_rgba(nebula, 0, tint.r, tint.g, tint.b, 0.35);
    cairo_pattern_add_color_stop_rgba(nebula, 1, tint.r, tint.g, tint.b, 0);
    // The tint fades to alpha 0 at radius r and stays there, so filling the whole canvas leaves no
    // visible edge around the nebula.
    cairo_set_source(cr, nebula);
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    cairo_fill(cr);
    cairo_pattern_destroy(nebula);
  }
  for (int i = 0; i < 160; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, rng.Real(0, kWidth), rng.Real(0, kHeight), rng.Real(0.4, 1.6), 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 0.92, rng.Real(0.4, 1.0));
    cairo_fill(cr);
  }
  // A horizon of 350 or more means open space with no ground at all.
  if (b.horizon < kHeight) {
    // A moon's grey ground curving away.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, b.horizon + 20);
    cairo_curve_to(cr, 160, b.horizon - 16, 320, b.horizon - 16, kWidth, b.horizon + 20);
    cairo_line_to(cr, kWidth, kHeight);
    cairo_line_to(cr, 0, kHeight);
    cairo_close_path(cr);
    VerticalGradient(cr, b.horizon - 16, kHeight, b.groundTop, b.groundBottom);
    for (int i = 0; i < 14; ++i) {
      // The ground's edge is lowest at the sides, at horizon + 20, so craters centred from there
      // down lie on it at any x. They grow with nearness: 50 pixels below the horizon r is 6,
      // giving half-axes of 12 and 3.6.
      const double x = rng.Real(0, kWidth), y = rng.Real(b.horizon + 20, kHeight - 4);
      const double r = 3 + (y - b.horizon) * 0.06;
      cairo_new_path(cr);
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_scale(cr, r * 2, r * 0.6);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      SetSource(cr, b.groundBottom.Shade(0.75), 0.7);
      cairo_fill(cr);
    }
  }
}

// The sea strip is 80 high but the deck starts 60 below the horizon, so the deck covers its last
// 20 pixels. Ripples end at horizon + 56 and stay clear of the planks.
void BackdropPainter::Deck(cairo_t* cr, const Backdrop& b) {
  LevelRng rng(b.seed);
  Sky(cr, b, b.horizon + 2);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, b.horizon, kWidth, 80);
  VerticalGradient(cr, b.horizon, b.horizon + 80, b.water.Shade(0.85), b.water.Shade(1.1));
  for (int i = 0; i < 16; ++i) {
    const double y = rng.Real(b.horizon + 4, b.horizon + 56), x = rng.Real(0, kWidth);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 14, y);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  const double deckTop = b.horizon + 60;
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, deckTop, kWidth, kHeight - deckTop);
  VerticalGradient(cr, deckTop, kHeight, b.floor.Shade(0.9), b.floor.Shade(1.1));
  SetSource(cr, b.floor.Shade(0.65), 0.7);
  cairo_set_line_width(cr, 1.0);
  // The range is this wide because the upper ends are drawn in to 30% around x 240: -600 and 1080
  // become -12 and 492, just enough to cover the deck's far edge.
  for (double x = -600; x <= 1080; x += 40) {
    cairo_new_path(cr);
    cairo_move_to(cr, 240 + (x - 240) * 0.3, deckTop);
    cairo_line_to(cr, x, kHeight);
    cairo_stroke(cr);
  }
  // The rail along the deck's edge.
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, deckTop - 34, kWidth, 6);
  SetSource(cr, b.near);
  cairo_fill(cr);
  for (double x = 10; x < kWidth; x += 36) {
    cairo_new_path(cr);
    // The posts begin 4 pixels above the rail's lower edge and end on the deck, so no gap shows
    // between them and either one.
    cairo_rectangle(cr, x, deckTop - 30, 4, 30);
    SetSource(cr, b.near.Shade(0.85));
    cairo_fill(cr);
  }
}

}  // namespace glimmer::content
