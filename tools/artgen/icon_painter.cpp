/*
 * Turns an icon name into vector drawing calls on a caller's cairo context. Draw moves the origin
 * to the glyph's centre and picks one branch of a switch, and each branch builds paths in
 * fractions of the size and paints them back to front. Small helpers in the unnamed namespace
 * finish a path in ink, as a coloured shape with an ink edge, or as a complete arrow, magnifier or
 * coin. The context's current path is the state they share: one step builds it and the next uses
 * it up, so the order of calls matters. Slash is separate and is laid over a glyph that is already
 * drawn.
 */
#include "icon_painter.h"

#include <cmath>

#include "palette.h"
#include "shapes.h"

namespace glimmer::art {

namespace {

// Angles passed to cairo_arc grow clockwise on screen because y points down: 0 is right, kPi / 2
// is down and -kPi / 2 is up.
constexpr double kPi = 3.14159265358979323846;

void Ink(cairo_t* cr) { shapes::SetColour(cr, palette::kInk); }

// Uses up the path, so the next glyph part starts from an empty one. Sub-paths gathered beforehand
// are filled together.
void FillInk(cairo_t* cr) {
  Ink(cr);
  cairo_fill(cr);
}

// Strokes and clears the current path. The round cap and join stay set on the context until Draw
// restores it, so later strokes in the same branch inherit them unless they set their own.
void StrokeInk(cairo_t* cr, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Ink(cr);
  cairo_stroke(cr);
}

// The fill comes first and keeps the path, so the outline can follow the same edge and lie on top
// with half its width inside the shape. The path is then dropped, or the next shape would be
// painted together with this one.
void FillAccent(cairo_t* cr, const Colour& colour, double outline) {
  shapes::SetColour(cr, colour);
  cairo_fill_preserve(cr);
  shapes::InkStroke(cr, outline, palette::kInk);
  cairo_new_path(cr);
}

// Mirrors the arrow by multiplying each x by d, so both directions share one set of points. At
// size 100 the right arrow runs from x = -32 to its tip at 36, and the left one from 32 to -36.
void Arrow(cairo_t* cr, double s, bool right) {
  const double d = right ? 1 : -1;
  cairo_move_to(cr, -d * s * 0.32, -s * 0.1);
  cairo_line_to(cr, d * s * 0.02, -s * 0.1);
  cairo_line_to(cr, d * s * 0.02, -s * 0.3);
  cairo_line_to(cr, d * s * 0.36, 0);
  cairo_line_to(cr, d * s * 0.02, s * 0.3);
  cairo_line_to(cr, d * s * 0.02, s * 0.1);
  cairo_line_to(cr, -d * s * 0.32, s * 0.1);
  cairo_close_path(cr);
  FillAccent(cr, palette::kGoldLight, s * 0.05);
}

// The sign picks what stands in the lens: above zero a plus, below zero a minus, and zero leaves
// it empty. The lens sits up and left of the centre to leave room for the handle.
void Magnifier(cairo_t* cr, double s, int sign) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, -s * 0.07, -s * 0.07, s * 0.24, 0, 2 * kPi);
  shapes::SetColour(cr, Colour::Hex(0xCFE8F3));
  cairo_fill_preserve(cr);
  StrokeInk(cr, s * 0.08);
  // The handle starts close to the lower right of the rim, which lies at about 0.1 of the size on
  // the diagonal, so its round cap merges with the rim and leaves no gap.
  cairo_move_to(cr, s * 0.12, s * 0.12);
  cairo_line_to(cr, s * 0.36, s * 0.36);
  StrokeInk(cr, s * 0.13);
  // Plus and minus share the horizontal bar, and the plus adds a vertical one. Both are centred on
  // the lens at -0.07, not on the glyph, and one stroke paints whatever was gathered.
  if (sign != 0) {
    cairo_move_to(cr, -s * 0.19, -s * 0.07);
    cairo_line_to(cr, s * 0.05, -s * 0.07);
    if (sign > 0) {
      cairo_move_to(cr, -s * 0.07, -s * 0.19);
      cairo_line_to(cr, -s * 0.07, s * 0.05);
    }
    StrokeInk(cr, s * 0.065);
  }
}

// Works in the coordinates of the glyph, with (x, y) as the coin's centre. The gold shading is
// given the coin's own top and bottom, so each coin of a pile is shaded over its full height. The
// rim is dark gold instead of ink, and scales with the radius like the star.
void Coin(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  shapes::FillGold(cr, y - r, y + r);
  shapes::InkStroke(cr, r * 0.18, palette::kGoldDark.Shade(0.7));
  cairo_new_path(cr);
  shapes::Star(cr, x, y, r * 0.5, r * 0.22);
  shapes::SetColour(cr, palette::kGoldDark);
  cairo_fill(cr);
}

}  // namespace

// Strokes one diagonal twice: a wide cream band, then a narrower red one on the same path. At size
// 100 the widths are 16 and 9, which leaves 3.5 of cream on each side to part the red from the
// glyph below. Unlike Draw it does not clear the path first, so call it with an empty one, or the
// pending path is stroked too.
void IconPainter::Slash(cairo_t* cr, double cx, double cy, double size) {
  const double s = size;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_move_to(cr, -s * 0.36, -s * 0.36);
  cairo_line_to(cr, s * 0.36, s * 0.36);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, s * 0.16);
  shapes::SetColour(cr, palette::kCream);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, s * 0.09);
  shapes::SetColour(cr, palette::kRed.Shade(0.9));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// After the translation all coordinates are offsets from the centre: with size 100 at cx = 200, an
// x of s * 0.36 lands at 236. The switch has no default, so a new Icon value draws nothing until
// it gets a case here.
void IconPainter::Draw(cairo_t* cr, Icon icon, double cx, double cy, double size) {
  const double s = size;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The path is not part of the state that cairo_save keeps, so anything the caller left behind
  // has to be dropped here or it would join the first shape.
  cairo_new_path(cr);
  switch (icon) {
    case Icon::kNote: {
      // Two beamed quavers.
      shapes::Ellipse(cr, -s * 0.2, s * 0.24, s * 0.12, s * 0.09);
      shapes::Ellipse(cr, s * 0.2, s * 0.16, s * 0.12, s * 0.09);
      FillInk(cr);
      // Each stem starts just inside its note head and ends within the beam drawn next, which
      // hides the round caps.
      cairo_move_to(cr, -s * 0.1, s * 0.24);
      cairo_line_to(cr, -s * 0.1, -s * 0.26);
      cairo_move_to(cr, s * 0.3, s * 0.16);
      cairo_line_to(cr, s * 0.3, -s * 0.34);
      StrokeInk(cr, s * 0.055);
      cairo_move_to(cr, -s * 0.125, -s * 0.3);
      cairo_line_to(cr, s * 0.325, -s * 0.38);
      cairo_line_to(cr, s * 0.325, -s * 0.26);
      cairo_line_to(cr, -s * 0.125, -s * 0.18);
      cairo_close_path(cr);
      FillInk(cr);
      break;
    }
    case Icon::kSpeaker: {
      cairo_move_to(cr, -s * 0.34, -s * 0.12);
      cairo_line_to(cr, -s * 0.18, -s * 0.12);
      cairo_line_to(cr, s * 0.02, -s * 0.3);
      cairo_line_to(cr, s * 0.02, s * 0.3);
      cairo_line_to(cr, -s * 0.18, s * 0.12);
      cairo_line_to(cr, -s * 0.34, s * 0.12);
      cairo_close_path(cr);
      FillInk(cr);
      // Two sound waves of radius 0.16 and 0.30 around the mouth of the cone, each reaching about
      // 56 degrees up and down. Without the new sub-path, cairo would join the end of the first
      // arc to the start of the second with a line.
      for (int i = 0; i < 2; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, s * 0.02, 0, s * (0.16 + 0.14 * i), -kPi / 3.2, kPi / 3.2);
      }
      StrokeInk(cr, s * 0.06);
      break;
    }
    case Icon::kZoomIn: Magnifier(cr, s, 1); break;
    case Icon::kZoomOut: Magnifier(cr, s, -1); break;
    // The hint is the magnifier with no sign in its lens.
    case Icon::kHint: Magnifier(cr, s, 0); break;
    case Icon::kBack: {
      // A curved arrow turning back.
      cairo_new_sub_path(cr);
      // The right half of a circle, from its top at y = -0.2 to its bottom at y = 0.28. The
      // arrowhead is centred on the first height and the tail runs along the second, so the three
      // parts must be moved together.
      cairo_arc(cr, s * 0.02, s * 0.04, s * 0.24, -kPi / 2, kPi / 2);
      StrokeInk(cr, s * 0.1);
      cairo_move_to(cr, -s * 0.33, -s * 0.2);
      cairo_line_to(cr, s * 0.02, -s * 0.42);
      cairo_line_to(cr, s * 0.02, s * 0.02);
      cairo_close_path(cr);
      FillInk(cr);
      cairo_move_to(cr, s * 0.02, s * 0.28);
      cairo_line_to(cr, -s * 0.2, s * 0.28);
      StrokeInk(cr, s * 0.1);
      break;
    }
    case Icon::kHome: {
      cairo_move_to(cr, -s * 0.36, -s * 0.02);
      cairo_line_to(cr, 0, -s * 0.36);
      cairo_line_to(cr, s * 0.36, -s * 0.02);
      cairo_close_path(cr);
      FillAccent(cr, palette::kRed, s * 0.05);
      // The walls go on after the roof and start slightly above its lower edge, so they cover the
      // roof's bottom outline. The door ends at the same height as the walls, 0.32.
      cairo_rectangle(cr, -s * 0.25, -s * 0.04, s * 0.5, s * 0.36);
      FillAccent(cr, palette::kCream, s * 0.05);
      cairo_rectangle(cr, -s * 0.07, s * 0.1, s * 0.14, s * 0.22);
      FillInk(cr);
      break;
    }
    case Icon::kPlay: {
      // The triangle reaches further right than left so that its centre of mass, about -0.02, lies
      // near the middle. Centring its bounding box would make it look shifted to the left.
      cairo_move_to(cr, -s * 0.2, -s * 0.32);
      cairo_line_to(cr, s * 0.34, 0);
      cairo_line_to(cr, -s * 0.2, s * 0.32);
      cairo_close_path(cr);
      FillAccent(cr, palette::kGreen, s * 0.06);
      break;
    }
    case Icon::kBook: {
      // The side factor mirrors one page into two that meet at the spine, x = 0.
      for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, 0, -s * 0.2);
        cairo_curve_to(cr, side * s * 0.12, -s * 0.28, side * s * 0.28, -s * 0.28, side * s * 0.38, -s * 0.22);
        cairo_line_to(cr, side * s * 0.38, s * 0.26);
        cairo_curve_to(cr, side * s * 0.28, s * 0.2, side * s * 0.12, s * 0.2, 0, s * 0.28);
        cairo_close_path(cr);
        FillAccent(cr, palette::kCream, s * 0.05);
        for (int i = 0; i < 3; ++i) {
          // The outer end of each text line is 0.02 higher than the inner end, to follow the tilt
          // of the page. The three lines are gathered and stroked once.
          cairo_move_to(cr, side * s * 0.08, -s * 0.1 + i * s * 0.1);
          cairo_line_to(cr, side * s * 0.3, -s * 0.12 + i * s * 0.1);
        }
        StrokeInk(cr, s * 0.025);
      }
      break;
    }
    case Icon::kThumbs: {
      for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
          shapes::RoundedRect(cr, -s * 0.33 + c * s * 0.36, -s * 0.3 + r * s * 0.33, s * 0.3, s * 0.26, s * 0.04);
          // The parity of row plus column gives a checkerboard: top left and bottom right are
          // green, the other two blue.
          FillAccent(cr, (r + c) % 2 ? palette::kBlue.Shade(1.3) : palette::kGreen.Shade(1.25), s * 0.045);
        }
      }
      break;
    }
    case Icon::kInfo: {
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, -s * 0.25, s * 0.07, 0, 2 * kPi);
      FillInk(cr);
      shapes::RoundedRect(cr, -s * 0.065, -s * 0.1, s * 0.13, s * 0.4, s * 0.04);
      FillInk(cr);
      // The upper serif covers only the left side and the lower one spans both, which gives the
      // shape of a printed letter i.
      cairo_rectangle(cr, -s * 0.14, -s * 0.1, s * 0.14, s * 0.07);
      cairo_rectangle(cr, -s * 0.14, s * 0.24, s * 0.28, s * 0.07);
      FillInk(cr);
      break;
    }
    case Icon::kShop: {
      // The order is the stacking: the upper coin comes last and overlaps the two below it.
      Coin(cr, -s * 0.14, s * 0.12, s * 0.2);
      Coin(cr, s * 0.16, s * 0.06, s * 0.2);
      Coin(cr, 0, -s * 0.16, s * 0.2);
      break;
    }
    case Icon::kClose:
    case Icon::kNo: {
      // Both icons share this cross and differ only in the inner colour. Stroking it at 0.16 in
      // ink and again at 0.08 in colour leaves an ink rim of 0.04 on each side. The cap is set
      // here because this branch does not go through StrokeInk.
      cairo_move_to(cr, -s * 0.24, -s * 0.24);
      cairo_line_to(cr, s * 0.24, s * 0.24);
      cairo_move_to(cr, s * 0.24, -s * 0.24);
      cairo_line_to(cr, -s * 0.24, s * 0.24);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_width(cr, s * 0.16);
      Ink(cr);
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, s * 0.08);
      shapes::SetColour(cr, icon == Icon::kNo ? palette::kRed : palette::kCream);
      cairo_stroke(cr);
      break;
    }
    case Icon::kYes: {
      cairo_move_to(cr, -s * 0.28, s * 0.0);
      cairo_line_to(cr, -s * 0.08, s * 0.22);
      cairo_line_to(cr, s * 0.3, -s * 0.24);
      // The tick needs the round join as well as the cap, since its two arms meet in a sharp
      // elbow.
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_width(cr, s * 0.17);
      Ink(cr);
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, s * 0.09);
      shapes::SetColour(cr, palette::kGreen.Shade(1.1));
      cairo_stroke(cr);
      break;
    }
    case Icon::kNext: Arrow(cr, s, true); break;
    case Icon::kPrevious: Arrow(cr, s, false); break;
    case Icon::kCamera:
    case Icon::kSnapshot: {
      shapes::RoundedRect(cr, -s * 0.36, -s * 0.18, s * 0.72, s * 0.46, s * 0.07);
      FillAccent(cr, palette::kWood.Shade(1.2), s * 0.05);
      // The bump overlaps the top of the body by 0.01, so no gap can show between them.
      cairo_rectangle(cr, -s * 0.14, -s * 0.27, s * 0.28, s * 0.1);
      FillAccent(cr, palette::kWood.Shade(1.2), s * 0.05);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, s * 0.05, s * 0.15, 0, 2 * kPi);
      FillAccent(cr, Colour::Hex(0x9CC8DC), s * 0.05);
      // The snapshot is the same camera with a gold sparkle over its upper right corner.
      if (icon == Icon::kSnapshot) {
        shapes::Star(cr, s * 0.27, -s * 0.27, s * 0.15, s * 0.05, 4);
        FillAccent(cr, palette::kGoldLight, s * 0.03);
      }
      break;
    }
    case Icon::kPowerOn:
    case Icon::kPowerOff: {
      const Colour tone = icon == Icon::kPowerOn ? palette::kGreen : palette::kRed;
      cairo_new_sub_path(cr);
      // The sweep starts 0.6 radians after the top and stops 0.6 before it, leaving an opening of
      // 1.2 radians, about 69 degrees, for the bar drawn below.
      cairo_arc(cr, 0, s * 0.03, s * 0.26, -kPi / 2 + 0.6, 3 * kPi / 2 - 0.6);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_width(cr, s * 0.15);
      Ink(cr);
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, s * 0.07);
      shapes::SetColour(cr, tone);
      cairo_stroke(cr);
      // The bar gets its own ink and colour strokes after the ring is done. It relies on the round
      // cap set for the ring.
      cairo_move_to(cr, 0, -s * 0.34);
      cairo_line_to(cr, 0, -s * 0.04);
      cairo_set_line_width(cr, s * 0.15);
      Ink(cr);
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, s * 0.07);
      shapes::SetColour(cr, tone);
      cairo_stroke(cr);
      break;
    }
    case Icon::kShare: {
      const double pts[3][2] = {{s * 0.22, -s * 0.24}, {-s * 0.22, 0}, {s * 0.22, s * 0.24}};
      // The links are stroked before the dots, so the dots cover their ends.
      cairo_move_to(cr, pts[0][0], pts[0][1]);
      cairo_line_to(cr, pts[1][0], pts[1][1]);
      cairo_line_to(cr, pts[2][0], pts[2][1]);
      StrokeInk(cr, s * 0.07);
      for (const auto& p : pts) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, p[0], p[1], s * 0.11, 0, 2 * kPi);
        FillAccent(cr, palette::kBlue.Shade(1.3), s * 0.05);
      }
      break;
    }
    case Icon::kRate: {
      shapes::Star(cr, 0, s * 0.02, s * 0.38, s * 0.16);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      shapes::FillGold(cr, -s * 0.38, s * 0.38);
      shapes::InkStroke(cr, s * 0.06, palette::kInk);
      cairo_new_path(cr);
      break;
    }
    case Icon::kQuit: {
      shapes::RoundedRect(cr, -s * 0.3, -s * 0.34, s * 0.4, s * 0.68, s * 0.04);
      FillAccent(cr, palette::kWood.Shade(1.3), s * 0.05);
      cairo_new_sub_path(cr);
      cairo_arc(cr, s * 0.02, s * 0.02, s * 0.035, 0, 2 * kPi);
      FillInk(cr);
      cairo_move_to(cr, s * 0.14, 0);
      cairo_line_to(cr, s * 0.38, 0);
      StrokeInk(cr, s * 0.07);
      cairo_move_to(cr, s * 0.28, -s * 0.1);
      cairo_line_to(cr, s * 0.39, 0);
      cairo_line_to(cr, s * 0.28, s * 0.1);
      StrokeInk(cr, s * 0.07);
      break;
    }
    case Icon::kRestart: {
      cairo_new_sub_path(cr);
      // Runs clockwise from -63 to 243 degrees and leaves an opening of 54 degrees centred on the
      // top.
      cairo_arc(cr, 0, s * 0.02, s * 0.26, -kPi * 0.35, kPi * 1.35);
      StrokeInk(cr, s * 0.1);
      // Must equal the start angle of the arc, because the arrowhead is placed relative to that
      // end. At size 100 the end lies at about (11.8, -21.2).
      const double a = -kPi * 0.35;
      const double x = s * 0.26 * std::cos(a), y = s * 0.02 + s * 0.26 * std::sin(a);
      cairo_move_to(cr, x + s * 0.16, y - s * 0.04);
      cairo_line_to(cr, x - s * 0.06, y - s * 0.16);
      cairo_line_to(cr, x - s * 0.02, y + s * 0.12);
      cairo_close_path(cr);
      FillInk(cr);
      break;
    }
    case Icon::kEyeOpen:
    case Icon::kEyeClosed: {
      cairo_move_to(cr, -s * 0.38, 0);
      cairo_curve_to(cr, -s * 0.18, -s * 0.3, s * 0.18, -s * 0.3, s * 0.38, 0);
      // The curve begun above is the upper lid. The open eye continues it back along the bottom to
      // close the outline, then stacks iris and pupil on it.
      if (icon == Icon::kEyeOpen) {
        cairo_curve_to(cr, s * 0.18, s * 0.3, -s * 0.18, s * 0.3, -s * 0.38, 0);
        cairo_close_path(cr);
        FillAccent(cr, palette::kCream, s * 0.06);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, s * 0.13, 0, 2 * kPi);
        FillAccent(cr, palette::kBlue, s * 0.04);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, s * 0.055, 0, 2 * kPi);
        FillInk(cr);
      } else {
        // The closed eye has no upper lid, so that curve is discarded before the lower one is
        // drawn. Otherwise the stroke would include both.
        cairo_new_path(cr);
        cairo_move_to(cr, -s * 0.38, -s * 0.02);
        cairo_curve_to(cr, -s * 0.18, s * 0.24, s * 0.18, s * 0.24, s * 0.38, -s * 0.02);
        StrokeInk(cr, s * 0.07);
        // Three lashes for i = -1, 0 and 1. Their lower ends lie further out than the upper ones,
        // so the outer two splay while the middle one stays upright.
        for (int i = -1; i <= 1; ++i) {
          cairo_move_to(cr, i * s * 0.16, s * 0.15);
          cairo_line_to(cr, i * s * 0.2, s * 0.27);
        }
        StrokeInk(cr, s * 0.05);
      }
      break;
    }
    case Icon::kTrophy: {
      cairo_move_to(cr, -s * 0.24, -s * 0.3);
      cairo_line_to(cr, s * 0.24, -s * 0.3);
      cairo_curve_to(cr, s * 0.24, s * 0.05, s * 0.1, s * 0.1, 0, s * 0.1);
      cairo_curve_to(cr, -s * 0.1, s * 0.1, -s * 0.24, s * 0.05, -s * 0.24, -s * 0.3);
      cairo_close_path(cr);
      // The gradient spans the height of the cup alone, from its rim at -0.3 to its bottom at 0.1,
      // and not the stem and base added later.
      shapes::FillGold(cr, -s * 0.3, s * 0.1);
      shapes::InkStroke(cr, s * 0.05, palette::kInk);
      cairo_new_path(cr);
      for (double side : {-1.0, 1.0}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, side * s * 0.25, -s * 0.15, s * 0.09, 0, 2 * kPi);
      }
      StrokeInk(cr, s * 0.045);
      cairo_rectangle(cr, -s * 0.05, s * 0.1, s * 0.1, s * 0.12);
      cairo_rectangle(cr, -s * 0.18, s * 0.22, s * 0.36, s * 0.1);
      FillAccent(cr, palette::kWood.Shade(1.2), s * 0.04);
      break;
    }
    case Icon::kMedal: {
      // The ribbons are mirror images that cross. The blue one lies over the red, and the disc
      // comes after both to cover their lower ends.
      cairo_move_to(cr, -s * 0.18, -s * 0.36);
      cairo_line_to(cr, -s * 0.02, -s * 0.02);
      cairo_line_to(cr, s * 0.1, -s * 0.08);
      cairo_line_to(cr, -s * 0.04, -s * 0.36);
      cairo_close_path(cr);
      FillAccent(cr, palette::kRed, s * 0.035);
      cairo_move_to(cr, s * 0.18, -s * 0.36);
      cairo_line_to(cr, s * 0.02, -s * 0.02);
      cairo_line_to(cr, -s * 0.1, -s * 0.08);
      cairo_line_to(cr, s * 0.04, -s * 0.36);
      cairo_close_path(cr);
      FillAccent(cr, palette::kBlue, s * 0.035);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, s * 0.12, s * 0.22, 0, 2 * kPi);
      shapes::FillGold(cr, -s * 0.1, s * 0.34);
      shapes::InkStroke(cr, s * 0.05, palette::kInk);
      cairo_new_path(cr);
      shapes::Star(cr, 0, s * 0.13, s * 0.12, s * 0.05);
      shapes::SetColour(cr, palette::kGoldDark);
      cairo_fill(cr);
      break;
    }
    case Icon::kGlobe: {
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, s * 0.32, 0, 2 * kPi);
      FillAccent(cr, palette::kBlue.Shade(1.35), s * 0.06);
      shapes::Ellipse(cr, 0, 0, s * 0.14, s * 0.32);
      // The equator ends on the rim. The other two lines stop at 0.27 because the circle of radius
      // 0.32 is about 0.277 wide on each side at a height of 0.16.
      cairo_move_to(cr, -s * 0.32, 0);
      cairo_line_to(cr, s * 0.32, 0);
      cairo_move_to(cr, -s * 0.27, -s * 0.16);
      cairo_line_to(cr, s * 0.27, -s * 0.16);
      cairo_move_to(cr, -s * 0.27, s * 0.16);
      cairo_line_to(cr, s * 0.27, s * 0.16);
      StrokeInk(cr, s * 0.04);
      break;
    }
    case Icon::kSettings: {
      const int teeth = 8;
      // Sixteen steps of 22.5 degrees, even ones at the tooth radius and odd ones at the gap
      // radius. Each step adds a short edge reaching 11.25 degrees to either side of its angle:
      // step 1 runs from 11.25 to 33.75 degrees at 0.27.
      for (int i = 0; i < teeth * 2; ++i) {
        const double a = i * kPi / teeth;
        const double r = (i % 2 == 0) ? s * 0.36 : s * 0.27;
        const double a0 = a - kPi / teeth / 2, a1 = a + kPi / teeth / 2;
        if (i == 0) cairo_move_to(cr, r * std::cos(a0), r * std::sin(a0));
        cairo_line_to(cr, r * std::cos(a0), r * std::sin(a0));
        cairo_line_to(cr, r * std::cos(a1), r * std::sin(a1));
      }
      cairo_close_path(cr);
      cairo_new_sub_path(cr);
      // The hole is drawn against the direction of the outline. Under cairo's default winding rule
      // the two cancel out and the middle stays empty; a plain cairo_arc would be filled over.
      cairo_arc_negative(cr, 0, 0, s * 0.12, 2 * kPi, 0);
      FillAccent(cr, palette::kGold, s * 0.05);
      break;
    }
    case Icon::kVideo: {
      shapes::RoundedRect(cr, -s * 0.38, -s * 0.24, s * 0.54, s * 0.48, s * 0.06);
      FillAccent(cr, palette::kRed, s * 0.05);
      cairo_move_to(cr, s * 0.16, -s * 0.06);
      cairo_line_to(cr, s * 0.38, -s * 0.2);
      cairo_line_to(cr, s * 0.38, s * 0.2);
      cairo_line_to(cr, s * 0.16, s * 0.06);
      cairo_close_path(cr);
      FillAccent(cr, palette::kRed, s * 0.05);
      // The play mark is centred on the camera body, around x = -0.11, and not on the whole glyph.
      cairo_move_to(cr, -s * 0.18, -s * 0.12);
      cairo_line_to(cr, s * 0.02, 0);
      cairo_line_to(cr, -s * 0.18, s * 0.12);
      cairo_close_path(cr);
      shapes::SetColour(cr, palette::kCream);
      cairo_fill(cr);
      break;
    }
    case Icon::kBell: {
      cairo_move_to(cr, -s * 0.3, s * 0.2);
      cairo_curve_to(cr, -s * 0.2, s * 0.1, -s * 0.24, -s * 0.3, 0, -s * 0.3);
      cairo_curve_to(cr, s * 0.24, -s * 0.3, s * 0.2, s * 0.1, s * 0.3, s * 0.2);
      cairo_close_path(cr);
      shapes::FillGold(cr, -s * 0.3, s * 0.2);
      shapes::InkStroke(cr, s * 0.05, palette::kInk);
      cairo_new_path(cr);
      cairo_new_sub_path(cr);
      // The top of the clapper touches the lower edge of the bell at 0.2.
      cairo_arc(cr, 0, s * 0.27, s * 0.07, 0, 2 * kPi);
      FillAccent(cr, palette::kGoldDark, s * 0.04);
      break;
    }
  }
  // Undoes the translation together with the colours, widths, caps and joins set by the branches,
  // so the next drawing does not inherit them.
  cairo_restore(cr);
}

}  // namespace glimmer::art
