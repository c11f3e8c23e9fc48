/*
 * Paints one of four small landscapes into a rectangle of a cairo context, chosen by package
 * number and varied by a variant number. Paint moves the origin to the rectangle's corner, clips
 * to it and hands over to one scene method, which works from back to front in fractions of width
 * and height. The scenes are put together from shared pieces such as sky, sun, cloud, hill and
 * house. Positions and sizes that differ between variants come from a hash instead of a running
 * random generator, so drawing order does not affect them and a variant gives the same picture
 * each time.
 */
#include "package_emblem.h"

#include <cmath>

#include "palette.h"
#include "shapes.h"

namespace glimmer::art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The index names the property being varied, and the same variant and index give the same number
// on each call. The scenes use the result as a fraction, so a new property should get an index its
// scene does not use yet, or it will move in step with another one.
double Rand(int variant, int index) {
  return shapes::Hash01(static_cast<std::uint32_t>(variant) * 977u + 13u,
                        static_cast<std::uint32_t>(index));
}

// Drops the path after stroking, so callers can start the next shape at once.
void Outline(cairo_t* cr, double width) {
  shapes::InkStroke(cr, width, palette::kInk);
  cairo_new_path(cr);
}

// The usual finish for a solid shape. The outline comes second, so the fill cannot cover its inner
// half.
void FillOutlined(cairo_t* cr, const Colour& colour, double width) {
  shapes::SetColour(cr, colour);
  cairo_fill_preserve(cr);
  Outline(cr, width);
}

void Sky(cairo_t* cr, double w, double h, const Colour& top, const Colour& bottom) {
  cairo_rectangle(cr, 0, 0, w, h);
  shapes::FillVertical(cr, 0, h, top, bottom);
  cairo_new_path(cr);
}

// Three upper half circles form one sub-path: without a cairo_new_sub_path between them, cairo
// links them with lines, and closing the path adds the flat base. Here x is the centre of the left
// puff, so the cloud reaches from x - 0.5 s to x + 1.6 s.
void Cloud(cairo_t* cr, double x, double y, double s) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, s * 0.5, kPi, 2 * kPi);
  cairo_arc(cr, x + s * 0.55, y - s * 0.15, s * 0.6, kPi, 2 * kPi);
  cairo_arc(cr, x + s * 1.15, y, s * 0.45, kPi, 2 * kPi);
  cairo_close_path(cr);
  shapes::SetColour(cr, palette::kWhite.WithAlpha(0.95));
  cairo_fill_preserve(cr);
  shapes::InkStroke(cr, s * 0.06, palette::kInkSoft.WithAlpha(0.6));
  cairo_new_path(cr);
}

void Sun(cairo_t* cr, double x, double y, double r, const Colour& colour) {
  cairo_new_sub_path(cr);
  // The halo is wider than the disc and fades to zero alpha at its own edge, so no border shows.
  // It goes first and the disc is painted over its middle.
  cairo_arc(cr, x, y, r * 1.6, 0, 2 * kPi);
  shapes::FillRadial(cr, x, y, r * 1.6, colour.WithAlpha(0.5), colour.WithAlpha(0.0));
  cairo_new_path(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  // The light centre is shifted up and to the left, which makes the disc look round.
  shapes::FillRadial(cr, x - r * 0.3, y - r * 0.3, r * 1.3, palette::kGoldLight, colour);
  Outline(cr, r * 0.08);
}

// Samples a sine wave at 25 points for the skyline. It moves between base and base - peak: with h
// = 100, base 0.62 and peak 0.14, the ridge stays between y = 48 and y = 62. The phase slides the
// wave sideways, giving each variant another outline.
void Hill(cairo_t* cr, double w, double h, double base, double peak, double phase,
          const Colour& colour, double line) {
  cairo_move_to(cr, -2, h * base);
  for (int i = 0; i <= 24; ++i) {
    const double t = i / 24.0;
    cairo_line_to(cr, t * w, h * (base - peak * (0.5 + 0.5 * std::sin(t * kPi * 1.6 + phase))));
  }
  // The sides and bottom run 2 units past the picture, so that their outline falls outside the
  // clip set by Paint and only the ridge line is seen.
  cairo_line_to(cr, w + 2, h + 2);
  cairo_line_to(cr, -2, h + 2);
  cairo_close_path(cr);
  shapes::FillVertical(cr, h * (base - peak), h, colour.Shade(1.15), colour.Shade(0.85));
  Outline(cr, line);
}

// Stands on the given ground line and rises to 1.1 s above it. The crown comes after the trunk and
// hides its upper end.
void Tree(cairo_t* cr, double x, double ground, double s) {
  cairo_rectangle(cr, x - s * 0.07, ground - s * 0.55, s * 0.14, s * 0.55);
  FillOutlined(cr, palette::kWood, s * 0.04);
  // Each circle is its own sub-path, so no lines join them. They turn the same way, so the
  // overlaps stay solid under the winding rule.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, ground - s * 0.75, s * 0.35, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x - s * 0.25, ground - s * 0.55, s * 0.25, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + s * 0.25, ground - s * 0.55, s * 0.25, 0, 2 * kPi);
  shapes::SetColour(cr, palette::kGreen.Shade(0.85));
  cairo_fill_preserve(cr);
  Outline(cr, s * 0.04);
}

// The x is the left wall and ground the foot of the house; h covers the walls only. The roof adds
// 0.55 w on top and hangs over by 0.12 w on each side, so leave room for both.
void House(cairo_t* cr, double x, double ground, double w, double h, const Colour& wall,
           const Colour& roof, double line, bool lit) {
  cairo_rectangle(cr, x, ground - h, w, h);
  FillOutlined(cr, wall, line);
  cairo_move_to(cr, x - w * 0.12, ground - h);
  cairo_line_to(cr, x + w / 2, ground - h - w * 0.55);
  cairo_line_to(cr, x + w * 1.12, ground - h);
  cairo_close_path(cr);
  FillOutlined(cr, roof, line);
  // Lit windows use the warm gold, and the others a pale daylight blue.
  const Colour window = lit ? palette::kGoldLight : Colour::Hex(0xBFE0EE);
  cairo_rectangle(cr, x + w * 0.15, ground - h * 0.8, w * 0.25, h * 0.25);
  cairo_rectangle(cr, x + w * 0.6, ground - h * 0.8, w * 0.25, h * 0.25);
  FillOutlined(cr, window, line * 0.7);
  // The door starts at 0.42 of the wall height and ends on the ground line. It takes a darker
  // shade of the roof colour, so it needs no colour of its own.
  cairo_rectangle(cr, x + w * 0.38, ground - h * 0.42, w * 0.24, h * 0.42);
  FillOutlined(cr, roof.Shade(0.7), line * 0.7);
}

}  // namespace

// Scenes draw in coordinates from (0, 0) to (w, h) and may run over the edges, since the clip cuts
// them off. The clip is built from the current path, so the caller should arrive with an empty
// one. A package number other than 1, 2 or 3 gets the countryside.
void PackageEmblem::Paint(cairo_t* cr, double x, double y, double w, double h, int package,
                          int variant) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  switch (package) {
    case 1: Town(cr, w, h, variant); break;
    case 2: Seaside(cr, w, h, variant); break;
    case 3: NightCastle(cr, w, h, variant); break;
    default: Countryside(cr, w, h, variant); break;
  }
  // Gives the caller back its own clip as well as its origin; a clip can only shrink until the
  // state is restored.
  cairo_restore(cr);
}

void PackageEmblem::Countryside(cairo_t* cr, double w, double h, int variant) {
  // Every third variant is an evening: 2, 5, 8 and so on.
  const bool evening = variant % 3 == 2;
  // Outlines grow with the picture but never drop below 1 unit: a width of 330 gives 3, and widths
  // under 110 give 1.
  const double line = std::max(1.0, w / 110.0);
  Sky(cr, w, h, evening ? Colour::Hex(0xF2A66B) : Colour::Hex(0x8FCBEA),
      evening ? Colour::Hex(0xFBE3B0) : Colour::Hex(0xE8F5EF));
  Sun(cr, w * (0.25 + 0.5 * Rand(variant, 1)), h * 0.22, h * 0.1,
      evening ? Colour::Hex(0xF07A3A) : palette::kGold);
  Cloud(cr, w * (0.1 + 0.3 * Rand(variant, 2)), h * 0.2, h * 0.12);
  Cloud(cr, w * (0.6 + 0.2 * Rand(variant, 3)), h * 0.12, h * 0.09);
  // The far hill comes before the house and the near hill after it, which gives the scene its
  // depth.
  Hill(cr, w, h, 0.62, 0.14, Rand(variant, 4) * 6, palette::kGreen.Shade(1.15), line);
  // The farmhouse sits on the far hill.
  const double hx = w * (0.55 + 0.2 * Rand(variant, 5));
  // The foot is at 0.62, the lowest level the far ridge can reach, so the house has hill behind
  // its foot whatever the phase.
  House(cr, hx, h * 0.62, w * 0.18, h * 0.16, palette::kCream, palette::kRed, line, false);
  Hill(cr, w, h, 0.8, 0.12, Rand(variant, 6) * 6 + 2, palette::kGreen, line);
  Tree(cr, w * (0.18 + 0.12 * Rand(variant, 7)), h * 0.78, h * 0.34);
  // A fence along the front.
  for (int i = 0; i < 9; ++i) {
    // Nine pickets from 0.45 to 0.97 of the width. The rail is added to the same path and the
    // whole fence is painted in one go.
    const double fx = w * 0.45 + i * w * 0.065;
    cairo_rectangle(cr, fx, h * 0.8, w * 0.02, h * 0.1);
  }
  cairo_rectangle(cr, w * 0.44, h * 0.83, w * 0.56, h * 0.02);
  FillOutlined(cr, palette::kPaperLight, line * 0.7);
  for (int i = 0; i < 6; ++i) {
    // Separate index ranges for x and y keep the flowers from lining up on a diagonal. They stay
    // in the lowest strip, below 0.88 of the height.
    const double fx = w * Rand(variant, 20 + i), fy = h * (0.88 + 0.1 * Rand(variant, 30 + i));
    shapes::Star(cr, fx, fy, h * 0.025, h * 0.012, 5);
    shapes::SetColour(cr, i % 2 ? palette::kWhite : Colour::Hex(0xF4D03F));
    cairo_fill(cr);
  }
}

void PackageEmblem::Town(cairo_t* cr, double w, double h, int variant) {
  // Odd variants are at dusk, which changes the sky, trades the cloud for a low sun and lights the
  // windows.
  const bool dusk = variant % 2 == 1;
  const double line = std::max(1.0, w / 110.0);
  Sky(cr, w, h, dusk ? Colour::Hex(0x6C6AA8) : Colour::Hex(0x9CD0EC),
      dusk ? Colour::Hex(0xF3B58A) : Colour::Hex(0xF4EDDC));
  if (!dusk) Cloud(cr, w * (0.15 + 0.5 * Rand(variant, 1)), h * 0.15, h * 0.1);
  else Sun(cr, w * 0.8, h * 0.3, h * 0.08, Colour::Hex(0xF08A4A));
  const Colour walls[] = {palette::kCream, Colour::Hex(0xF2C48D), Colour::Hex(0xC9E0C0),
                          Colour::Hex(0xE9B7A6), Colour::Hex(0xD6CBE8)};
  const Colour roofs[] = {palette::kRed, palette::kBlue, palette::kWood, palette::kRed.Shade(0.8),
                          palette::kGreen.Shade(0.8)};
  const double ground = h * 0.78;
  // The row starts beyond the left edge and goes on until it passes the right one, so the town
  // looks cut out of a longer street.
  double x = -w * 0.05;
  for (int i = 0; x < w; ++i) {
    const double hw = w * (0.17 + 0.06 * Rand(variant, 10 + i));
    const double hh = h * (0.28 + 0.14 * Rand(variant, 20 + i));
    // The variant must not be negative, as it takes part in the array index. Walls advance by one
    // and roofs by two, so the pairing changes from house to house and repeats only after five:
    // for variant 3, house 2 gets wall 0 and roof 2.
    House(cr, x, ground, hw, hh, walls[(i + variant) % 5], roofs[(i * 2 + variant) % 5], line, dusk);
    x += hw * 1.08;
  }
  // The street is painted after the houses and covers the lower half of their base outline.
  cairo_rectangle(cr, 0, ground, w, h - ground);
  FillOutlined(cr, Colour::Hex(0xB9A58A), line);
  for (int i = 0; i < 12; ++i) {
    // Two rows of six stones, with i / 6 as the row in whole numbers and the second row shifted by
    // half a column. Stone 7 is column 1 of row 1 and starts at a quarter of the width.
    shapes::RoundedRect(cr, (i % 6) * w / 6 + (i / 6) * w / 12, ground + h * 0.04 + (i / 6) * h * 0.09,
                        w / 7, h * 0.06, h * 0.02);
  }
  shapes::SetColour(cr, Colour::Hex(0xA08C70));
  cairo_fill(cr);
  // A street lamp.
  const double lx = w * (0.2 + 0.6 * Rand(variant, 3));
  // The post ends 0.05 h below the house line, so the lamp stands on the street in front of the
  // houses. The lantern overlaps the top of the post slightly.
  cairo_rectangle(cr, lx - w * 0.012, h * 0.45, w * 0.024, ground - h * 0.45 + h * 0.05);
  FillOutlined(cr, palette::kInk.Shade(1.4), line * 0.7);
  shapes::RoundedRect(cr, lx - w * 0.04, h * 0.38, w * 0.08, h * 0.08, h * 0.02);
  FillOutlined(cr, palette::kGoldLight, line * 0.7);
}

void PackageEmblem::Seaside(cairo_t* cr, double w, double h, int variant) {
  const double line = std::max(1.0, w / 110.0);
  Sky(cr, w, h, Colour::Hex(0x7FC4EA), Colour::Hex(0xE6F5F6));
  Sun(cr, w * (0.2 + 0.3 * Rand(variant, 1)), h * 0.2, h * 0.09, palette::kGold);
  Cloud(cr, w * (0.5 + 0.3 * Rand(variant, 2)), h * 0.18, h * 0.1);
  const double horizon = h * 0.55;
  cairo_rectangle(cr, 0, horizon, w, h - horizon);
  shapes::FillVertical(cr, horizon, h, Colour::Hex(0x4F9CCB), Colour::Hex(0x23639A));
  cairo_new_path(cr);
  // Lighthouse on its rock.
  const bool lighthouseLeft = variant % 2 == 0;
  const double lx = lighthouseLeft ? w * 0.2 : w * 0.78;
  cairo_move_to(cr, lx - w * 0.16, horizon + h * 0.1);
  cairo_curve_to(cr, lx - w * 0.1, horizon - h * 0.05, lx + w * 0.1, horizon - h * 0.05, lx + w * 0.17, horizon + h * 0.1);
  cairo_close_path(cr);
  FillOutlined(cr, Colour::Hex(0x8E8579), line);
  const double top = h * 0.18, base = horizon + h * 0.01;
  cairo_move_to(cr, lx - w * 0.055, base);
  cairo_line_to(cr, lx - w * 0.035, top + h * 0.08);
  cairo_line_to(cr, lx + w * 0.035, top + h * 0.08);
  cairo_line_to(cr, lx + w * 0.055, base);
  cairo_close_path(cr);
  // The save and restore confine the narrower clip to the tower body; the lantern and roof drawn
  // later are wider than its top.
  cairo_save(cr);
  cairo_clip_preserve(cr);
  shapes::SetColour(cr, palette::kCream);
  cairo_fill_preserve(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, lx - w * 0.1, top + h * 0.12 + i * h * 0.1, w * 0.2, h * 0.05);
  }
  shapes::SetColour(cr, palette::kRed);
  cairo_fill(cr);
  cairo_restore(cr);
  Outline(cr, line);
  cairo_rectangle(cr, lx - w * 0.04, top, w * 0.08, h * 0.08);
  FillOutlined(cr, palette::kGoldLight, line);
  cairo_move_to(cr, lx - w * 0.05, top);
  cairo_line_to(cr, lx, top - h * 0.06);
  cairo_line_to(cr, lx + w * 0.05, top);
  cairo_close_path(cr);
  FillOutlined(cr, palette::kRed.Shade(0.8), line);
  // Sailing boat.
  const double bx = lighthouseLeft ? w * 0.62 : w * 0.35;
  const double by = horizon + h * 0.2;
  cairo_move_to(cr, bx - w * 0.14, by);
  cairo_line_to(cr, bx + w * 0.14, by);
  cairo_line_to(cr, bx + w * 0.1, by + h * 0.07);
  cairo_line_to(cr, bx - w * 0.1, by + h * 0.07);
  cairo_close_path(cr);
  FillOutlined(cr, palette::kWood.Shade(1.1), line);
  cairo_move_to(cr, bx, by - h * 0.02);
  cairo_line_to(cr, bx, by - h * 0.3);
  cairo_line_to(cr, bx + w * 0.12, by - h * 0.04);
  cairo_close_path(cr);
  FillOutlined(cr, palette::kCream, line);
  cairo_move_to(cr, bx - w * 0.01, by - h * 0.26);
  cairo_line_to(cr, bx - w * 0.1, by - h * 0.04);
  cairo_line_to(cr, bx - w * 0.01, by - h * 0.04);
  cairo_close_path(cr);
  FillOutlined(cr, Colour::Hex(0xE8D6A8), line);
  // Waves.
  for (int row = 0; row < 4; ++row) {
    const double wy = horizon + h * 0.08 + row * h * 0.1;
    for (int i = 0; i < 7; ++i) {
      // Odd rows are shifted by half a step so the crests do not stack up, and a small random
      // offset breaks the grid. With seven waves a row, row * 10 + i never repeats.
      const double wx = (i + 0.5 * (row % 2)) * w / 6 + w * 0.05 * Rand(variant, row * 10 + i);
      cairo_move_to(cr, wx - w * 0.04, wy);
      cairo_curve_to(cr, wx - w * 0.02, wy - h * 0.025, wx + w * 0.02, wy - h * 0.025, wx + w * 0.04, wy);
    }
  }
  // All waves are stroked as one path after the boat, so they run across its hull. A single stroke
  // also keeps the translucent white even where crests touch.
  shapes::InkStroke(cr, line * 0.9, palette::kWhite.WithAlpha(0.85));
  cairo_new_path(cr);
  // Gulls.
  for (int i = 0; i < 2; ++i) {
    const double gx = w * (0.4 + 0.3 * Rand(variant, 50 + i)), gy = h * (0.3 + 0.1 * i);
    cairo_move_to(cr, gx - w * 0.03, gy);
    cairo_curve_to(cr, gx - w * 0.02, gy - h * 0.025, gx - w * 0.005, gy - h * 0.02, gx, gy);
    cairo_curve_to(cr, gx + w * 0.005, gy - h * 0.02, gx + w * 0.02, gy - h * 0.025, gx + w * 0.03, gy);
  }
  shapes::InkStroke(cr, line, palette::kInk);
  cairo_new_path(cr);
}

void PackageEmblem::NightCastle(cairo_t* cr, double w, double h, int variant) {
  const double line = std::max(1.0, w / 110.0);
  Sky(cr, w, h, Colour::Hex(0x2E2458), Colour::Hex(0x8A64B0));
  for (int i = 0; i < 26; ++i) {
    // Blocks of 100 keep the indices for x, y and size apart; more than 100 stars would make them
    // overlap. The stars stay in the upper 0.6 of the sky and come first, so that later shapes
    // cover them.
    const double sx = w * Rand(variant, 100 + i), sy = h * 0.6 * Rand(variant, 200 + i);
    const double r = h * (0.008 + 0.018 * Rand(variant, 300 + i));
    shapes::Star(cr, sx, sy, r * 2, r * 0.6, 4);
    shapes::SetColour(cr, Colour::Hex(0xFFF3C4, 0.9));
    cairo_fill(cr);
  }
  // Crescent moon.
  const double mx = w * (0.72 - 0.4 * (variant % 2)), my = h * 0.22, mr = h * 0.11;
  // Saved so that the even-odd fill rule set below does not carry over to the shapes that follow.
  cairo_save(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, mx, my, mr, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, mx + mr * 0.45, my - mr * 0.2, mr * 0.85, 2 * kPi, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  shapes::SetColour(cr, palette::kGoldLight);
  cairo_fill_preserve(cr);
  Outline(cr, line * 0.8);
  cairo_restore(cr);
  // Ringed planet.
  const double px = w * (0.2 + 0.5 * (variant % 2)), py = h * 0.3, pr = h * 0.06;
  cairo_new_sub_path(cr);
  cairo_arc(cr, px, py, pr, 0, 2 * kPi);
  FillOutlined(cr, Colour::Hex(0xF29B7C), line * 0.8);
  shapes::Ellipse(cr, px, py, pr * 1.9, pr * 0.45);
  shapes::InkStroke(cr, line * 1.2, Colour::Hex(0xF6D9A0));
  cairo_new_path(cr);
  // Hill and castle.
  Hill(cr, w, h, 0.86, 0.08, 1.0 + variant, Colour::Hex(0x3E5A4A), line);
  const double cx = w * (0.5 + 0.1 * (Rand(variant, 5) - 0.5)), ground = h * 0.8;
  const Colour stone = Colour::Hex(0xCFC3D9);
  // Takes the centre, width and wall height of a tower. Roof and flag scale with the width and
  // come on top of th, up to 1.5 tw more. In a 100 by 100 picture the middle tower's flag ends at
  // 80 - 46 - 19.5 = 14.5, still inside the frame.
  auto tower = [&](double tx, double tw, double th) {
    cairo_rectangle(cr, tx - tw / 2, ground - th, tw, th);
    FillOutlined(cr, stone, line);
    cairo_move_to(cr, tx - tw * 0.65, ground - th);
    cairo_line_to(cr, tx, ground - th - tw * 1.1);
    cairo_line_to(cr, tx + tw * 0.65, ground - th);
    cairo_close_path(cr);
    FillOutlined(cr, Colour::Hex(0x6E4A9E), line);
    // The path stays open: its first segment is the pole and the other two form the pennant.
    // Filling closes it along the pole, so only the pennant takes colour.
    cairo_move_to(cr, tx, ground - th - tw * 1.1);
    cairo_line_to(cr, tx, ground - th - tw * 1.5);
    cairo_line_to(cr, tx + tw * 0.4, ground - th - tw * 1.38);
    cairo_line_to(cr, tx, ground - th - tw * 1.26);
    shapes::SetColour(cr, palette::kGold);
    cairo_fill_preserve(cr);
    Outline(cr, line * 0.6);
    cairo_rectangle(cr, tx - tw * 0.15, ground - th * 0.75, tw * 0.3, th * 0.18);
    FillOutlined(cr, palette::kGoldLight, line * 0.6);
  };
  cairo_rectangle(cr, cx - w * 0.2, ground - h * 0.2, w * 0.4, h * 0.2);
  FillOutlined(cr, stone.Shade(0.92), line);
  for (int i = 0; i < 7; ++i) {
    // Seven merlons that rest on the top of the wall. The last one ends at 0.395 w, just inside
    // the wall's width of 0.4 w.
    cairo_rectangle(cr, cx - w * 0.2 + i * w * 0.06, ground - h * 0.23, w * 0.035, h * 0.03);
  }
  FillOutlined(cr, stone.Shade(0.92), line * 0.7);
  // The side towers cover the ends of the wall, and the middle one comes after them.
  tower(cx - w * 0.2, w * 0.1, h * 0.34);
  tower(cx + w * 0.2, w * 0.1, h * 0.34);
  tower(cx, w * 0.13, h * 0.46);
  // The gate goes last because it stands in front of the middle tower. Its corner radius is half
  // its width, which turns the top into an arch.
  shapes::RoundedRect(cr, cx - w * 0.04, ground - h * 0.12, w * 0.08, h * 0.12, w * 0.04);
  FillOutlined(cr, palette::kWoodDark, line * 0.7);
}

}  // namespace glimmer::art
