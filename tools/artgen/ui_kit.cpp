/*
 * Paints the reusable pieces of the interface: shadows, parchment, buttons, coins, stars and
 * banners. The button functions return a new surface, DropShadow and Parchment paint on the
 * caller's surface, and the rest draw on a cairo context. Shapes are stacked from back to front,
 * with measures mostly taken as fractions of the size passed in, so a piece keeps its look at
 * other sizes. The drawing functions add to the context's current path, so callers must arrive
 * with an empty one or their leftovers get painted too.
 */
#include "ui_kit.h"

#include <cmath>

#include "palette.h"
#include "paper_texture.h"
#include "shapes.h"

namespace glimmer::art {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Fills the caller's path on a separate surface, blurs it and pastes it onto the target. The
// builder should just lay the path, in target coordinates, since the shift is applied here. Call
// this before painting the object, or the shadow lands on top of it. The shadow surface is as
// large as the target, so blur beyond the target's edge is lost.
void UiKit::DropShadow(ArtSurface& target, const PathBuilder& path, double dx, double dy,
                       int blur, double alpha) {
  ArtSurface shadow(target.Width(), target.Height());
  cairo_t* cr = shadow.Cr();
  cairo_translate(cr, dx, dy);
  path(cr);
  shapes::SetColour(cr, palette::kInk.Shade(0.5).WithAlpha(alpha));
  cairo_fill(cr);
  shadow.Blur(blur);
  target.Paste(shadow, 0, 0);
}

// The ornament is designed for an upper left corner, extending right and down from (x, y).
// `quarter` turns it clockwise in steps of 90 degrees about that point: 1 suits the upper right, 2
// the lower right and 3 the lower left.
void UiKit::GoldCorner(cairo_t* cr, double x, double y, double size, int quarter) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, quarter * kPi / 2);
  const double s = size;
  // Two curls meeting at the corner, with a small diamond on the diagonal.
  cairo_move_to(cr, s * 0.05, s * 0.85);
  cairo_curve_to(cr, s * 0.05, s * 0.35, s * 0.15, s * 0.15, s * 0.4, s * 0.12);
  cairo_curve_to(cr, s * 0.6, s * 0.1, s * 0.62, s * 0.32, s * 0.45, s * 0.36);
  // The second curl is the first with x and y swapped, so the pair is symmetric about the
  // diagonal. Change a point in one and its partner must change too.
  cairo_move_to(cr, s * 0.85, s * 0.05);
  cairo_curve_to(cr, s * 0.35, s * 0.05, s * 0.15, s * 0.15, s * 0.12, s * 0.4);
  cairo_curve_to(cr, s * 0.1, s * 0.6, s * 0.32, s * 0.62, s * 0.36, s * 0.45);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, s * 0.11);
  shapes::SetColour(cr, palette::kGoldDark);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, s * 0.06);
  shapes::SetColour(cr, palette::kGoldLight);
  cairo_stroke(cr);
  cairo_move_to(cr, s * 0.24, s * 0.14);
  cairo_line_to(cr, s * 0.34, s * 0.24);
  cairo_line_to(cr, s * 0.24, s * 0.34);
  cairo_line_to(cr, s * 0.14, s * 0.24);
  cairo_close_path(cr);
  shapes::FillGold(cr, s * 0.14, s * 0.34);
  shapes::InkStroke(cr, s * 0.025, palette::kGoldDark);
  cairo_new_path(cr);
  cairo_restore(cr);
}

// Proportions follow the shorter side. For 420 x 536 the corner radius is 25.2, the inner line
// sits 14.7 in, and the gold corners are 44 in size. The caller must leave room around the sheet
// for the shadow.
void UiKit::Parchment(ArtSurface& target, double x, double y, double w, double h,
                      std::uint32_t seed, bool ornate) {
  const double radius = std::min(w, h) * 0.06;
  DropShadow(target, [&](cairo_t* c) { shapes::RoundedRect(c, x, y, w, h, radius); }, 0, 5, 8, 0.45);
  cairo_t* cr = target.Cr();
  ArtSurface paper = PaperTexture::Make(static_cast<int>(w) + 1, static_cast<int>(h) + 1,
                                        {palette::kPaper, 0.05, 0.05, 0.35, seed});
  shapes::RoundedRect(cr, x, y, w, h, radius);
  PaperTexture::FillPath(cr, paper, x, y);
  shapes::InkStroke(cr, 3.0, palette::kInk);
  cairo_new_path(cr);
  // The floor of 7 takes effect when the shorter side is under 200, keeping the inner line clear
  // of the outer one on small sheets.
  const double inset = std::max(7.0, std::min(w, h) * 0.035);
  shapes::RoundedRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, radius * 0.6);
  shapes::InkStroke(cr, 1.4, palette::kInkSoft.WithAlpha(0.8));
  cairo_new_path(cr);
  if (ornate) {
    // The size stops growing at 44, reached at a shorter side of 275. The offset below places the
    // ornament between the sheet's edge and the inner line.
    const double c = std::min(44.0, std::min(w, h) * 0.16);
    const double o = inset * 0.45;
    GoldCorner(cr, x + o, y + o, c, 0);
    GoldCorner(cr, x + w - o, y + o, c, 1);
    GoldCorner(cr, x + w - o, y + h - o, c, 2);
    GoldCorner(cr, x + o, y + h - o, c, 3);
  }
}

// A null icon gives a blank button, and `switchedOff` then has no effect because it is tested
// inside the icon branch. At size 112 the rim's radius is 49.28 and the shadow is shifted 3.92, so
// before blurring it ends at 109.2.
ArtSurface UiKit::RoundButton(int size, const IconPainter::Icon* icon, bool switchedOff,
                              const Colour& face) {
  ArtSurface button(size, size);
  const double c = size / 2.0;
  const double r = size * 0.44;
  DropShadow(button, [&](cairo_t* cr) {
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
  }, 0, size * 0.035, static_cast<int>(size * 0.05), 0.5);
  cairo_t* cr = button.Cr();
  // Gold rim.
  cairo_new_sub_path(cr);
  cairo_arc(cr, c, c, r, 0, 2 * kPi);
  shapes::FillGold(cr, c - r, c + r);
  shapes::InkStroke(cr, size * 0.025, palette::kInk);
  cairo_new_path(cr);
  // Face.
  const double fr = r * 0.8;
  cairo_new_sub_path(cr);
  cairo_arc(cr, c, c, fr, 0, 2 * kPi);
  shapes::FillRadial(cr, c - fr * 0.3, c - fr * 0.35, fr * 1.5, face.Shade(1.15), face.Shade(0.86));
  shapes::InkStroke(cr, size * 0.016, palette::kGoldDark);
  cairo_new_path(cr);
  if (icon != nullptr) {
    IconPainter::Draw(cr, *icon, c, c + size * 0.005, fr * 1.45);
    if (switchedOff) {
      // A dimmed face under the slash says "off" even to a colour-blind eye.
      cairo_new_sub_path(cr);
      cairo_arc(cr, c, c, fr, 0, 2 * kPi);
      shapes::SetColour(cr, Colour::Hex(0x8C8C8C, 0.35));
      cairo_fill(cr);
      // The slash comes after the grey veil so that it keeps its full strength while the icon
      // beneath is dimmed.
      IconPainter::Slash(cr, c, c, fr * 1.5);
    }
  }
  // Gloss across the top of the face.
  cairo_save(cr);
  shapes::Ellipse(cr, c, c - fr * 0.45, fr * 0.72, fr * 0.38);
  // The gradient starts and ends exactly at the ellipse's top and bottom (0.45 + 0.38 = 0.83 and
  // 0.45 - 0.38 = 0.07), so the gloss has faded out where the ellipse stops. Changing the ellipse
  // means changing these too.
  cairo_pattern_t* gloss = cairo_pattern_create_linear(0, c - fr * 0.83, 0, c - fr * 0.07);
  cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.0);
  cairo_set_source(cr, gloss);
  cairo_fill(cr);
  cairo_pattern_destroy(gloss);
  cairo_restore(cr);
  return button;
}

// Draws a pill with half-round ends, so the width should exceed the height. The margin is 8% of
// the height plus 4% more below for the shadow, which puts the body's centre at 48% of the height:
// 46.08 for a button 96 high. Content laid on top should use that centre.
ArtSurface UiKit::WideButton(int width, int height, const Colour& face) {
  ArtSurface button(width, height);
  const double m = height * 0.08;
  const double w = width - 2 * m, h = height - 2 * m - height * 0.04;
  DropShadow(button, [&](cairo_t* cr) { shapes::RoundedRect(cr, m, m, w, h, h / 2); }, 0,
             height * 0.05, static_cast<int>(height * 0.06), 0.5);
  cairo_t* cr = button.Cr();
  shapes::RoundedRect(cr, m, m, w, h, h / 2);
  shapes::FillGold(cr, m, m + h);
  shapes::InkStroke(cr, height * 0.03, palette::kInk);
  cairo_new_path(cr);
  const double b = h * 0.13;
  shapes::RoundedRect(cr, m + b, m + b, w - 2 * b, h - 2 * b, (h - 2 * b) / 2);
  shapes::FillVertical(cr, m + b, m + h - b, face.Shade(1.12), face.Shade(0.84));
  shapes::InkStroke(cr, height * 0.02, palette::kGoldDark);
  cairo_new_path(cr);
  shapes::RoundedRect(cr, m + b * 2, m + b * 1.4, w - 4 * b, (h - 2 * b) * 0.38, (h - 2 * b) * 0.19);
  // The fade ends at about 0.463 of the body's height, which is also where the gloss shape ends
  // (0.182 + 0.281), so its lower edge does not show.
  cairo_pattern_t* gloss = cairo_pattern_create_linear(0, m + b, 0, m + b + (h - 2 * b) * 0.45);
  cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.6);
  cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.0);
  cairo_set_source(cr, gloss);
  cairo_fill(cr);
  cairo_pattern_destroy(gloss);
  return button;
}

void UiKit::DrawCoin(cairo_t* cr, double cx, double cy, double radius) {
  const double r = radius;
  // Edge of the coin, seen slightly from below.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy + r * 0.07, r, 0, 2 * kPi);
  shapes::SetColour(cr, palette::kGoldDark);
  cairo_fill(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r * 0.96, 0, 2 * kPi);
  shapes::FillGold(cr, cy - r, cy + r);
  shapes::InkStroke(cr, std::max(1.0, r * 0.07), palette::kGoldDark.Shade(0.75));
  cairo_new_path(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r * 0.74, 0, 2 * kPi);
  shapes::InkStroke(cr, std::max(0.8, r * 0.06), palette::kGoldDark.WithAlpha(0.8));
  cairo_new_path(cr);
  // A dark star set slightly lower and to the right of the light one makes the emblem look raised.
  shapes::Star(cr, cx, cy + r * 0.02, r * 0.45, r * 0.2);
  shapes::SetColour(cr, palette::kGoldDark.WithAlpha(0.9));
  cairo_fill(cr);
  shapes::Star(cr, cx - r * 0.03, cy - r * 0.02, r * 0.45, r * 0.2);
  shapes::SetColour(cr, palette::kGoldLight);
  cairo_fill(cr);
  // Glint.
  shapes::Star(cr, cx - r * 0.5, cy - r * 0.5, r * 0.22, r * 0.05, 4);
  shapes::SetColour(cr, palette::kWhite.WithAlpha(0.9));
  cairo_fill(cr);
}

// `rotation` goes to the star and its facet alike so that they turn together. The outline is
// centred on the star's edge, so half its width lies outside `radius`.
void UiKit::DrawStar(cairo_t* cr, double cx, double cy, double radius, bool full, double rotation) {
  const double r = radius;
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  shapes::Star(cr, cx, cy, r, r * 0.48, 5, rotation);
  if (full) {
    shapes::FillGold(cr, cy - r, cy + r);
    shapes::InkStroke(cr, std::max(1.0, r * 0.1), palette::kInk);
    cairo_new_path(cr);
    // A facet of light on the upper-left arms.
    shapes::Star(cr, cx - r * 0.06, cy - r * 0.06, r * 0.55, r * 0.26, 5, rotation);
    shapes::SetColour(cr, palette::kWhite.WithAlpha(0.35));
    cairo_fill(cr);
  } else {
    shapes::SetColour(cr, palette::kPaperDark.Shade(0.85).WithAlpha(0.9));
    cairo_fill_preserve(cr);
    // A dash count of 0 gives a solid outline even if the caller had set dashes; the restore below
    // brings the caller's setting back.
    cairo_set_dash(cr, nullptr, 0, 0);
    shapes::InkStroke(cr, std::max(1.0, r * 0.09), palette::kInkSoft.WithAlpha(0.85));
    cairo_new_path(cr);
  }
  cairo_restore(cr);
}

// The band is narrower than `w` by 1.8 tails, or 1.26 h, so `w` must be larger than that. The
// tails hang to y + 1.3 h, which callers must leave room for. For 340 x 58 at x 60 the tail unit
// is 40.6 and the band runs from 96.54 to 363.46.
void UiKit::DrawBanner(cairo_t* cr, double x, double y, double w, double h, const Colour& colour) {
  const double tail = h * 0.7;
  // Tails behind the band.
  for (double side : {-1.0, 1.0}) {
    const double ex = side < 0 ? x : x + w;
    // `side` points outwards, so subtracting it moves towards the middle on both ends. The tail
    // goes in 1.6 units while the band starts at 0.9, which leaves an overlap hidden behind the
    // band.
    const double ix = ex - side * tail * 1.6;
    cairo_move_to(cr, ix, y + h * 0.3);
    cairo_line_to(cr, ex, y + h * 0.3);
    cairo_line_to(cr, ex - side * tail * 0.45, y + h * 0.8);
    cairo_line_to(cr, ex, y + h * 1.3);
    cairo_line_to(cr, ix, y + h * 1.3);
    cairo_close_path(cr);
    shapes::SetColour(cr, colour.Shade(0.7));
    cairo_fill_preserve(cr);
    shapes::InkStroke(cr, 2.0, palette::kInk);
    cairo_new_path(cr);
  }
  const double bx = x + tail * 0.9, bw = w - tail * 1.8;
  cairo_move_to(cr, bx, y);
  // Both long edges sag by the same curve, so the band keeps an even height. The control points
  // are 0.12 h lower, and the curve itself dips three quarters of that: about 5.2 for a height of
  // 58.
  cairo_curve_to(cr, bx + bw * 0.3, y + h * 0.12, bx + bw * 0.7, y + h * 0.12, bx + bw, y);
  cairo_line_to(cr, bx + bw, y + h);
  cairo_curve_to(cr, bx + bw * 0.7, y + h * 1.12, bx + bw * 0.3, y + h * 1.12, bx, y + h);
  cairo_close_path(cr);
  shapes::FillVertical(cr, y, y + h, colour.Shade(1.15), colour.Shade(0.85));
  shapes::InkStroke(cr, 2.2, palette::kInk);
  cairo_new_path(cr);
}

}  // namespace glimmer::art
