// Objects by and under the sea.

#include <cmath>

#include "item_painter.h"

namespace glimmer::content {
namespace {

const Rgb kWood = Rgb::Hex(0xa8703f);
const Rgb kWhite = Rgb::Hex(0xfaf6ee);
const Rgb kDark = Rgb::Hex(0x2a2a3a);
const Rgb kYellow = Rgb::Hex(0xf6c945);
const Rgb kRed = Rgb::Hex(0xd8463c);

// The pupil sits 0.2 r to the right, so the eye looks right. It reaches 0.2 + 0.55 = 0.75 of the
// radius and stays inside the white.
void Eye(StorybookBrush& b, double x, double y, double r) {
  b.Circle(x, y, r);
  b.Flat(kWhite);
  b.Circle(x + r * 0.2, y, r * 0.55);
  b.Flat(kDark);
}

}  // namespace

// Draws the item if its shape is one of the cases below and returns true; otherwise paints nothing
// and returns false. Heights are negative because y grows downwards and the base is at 0. Within a
// case, later parts cover earlier ones, so the order of the calls is part of the drawing.
bool ItemPainter::PaintSea(StorybookBrush& b, const SceneItem& item) {
  const Rgb& c = item.colour;
  const Rgb& a = item.accent;
  cairo_t* cr = b.Context();
  switch (item.shape) {
    case ItemShape::kFish:
      // The tail goes first so that the body covers its root.
      b.Polygon({{-30, -50}, {-54, -70}, {-48, -50}, {-54, -30}});
      b.Shaded(a);
      b.Blob({{-36, -50}, {-10, -72}, {24, -66}, {40, -50}, {24, -34}, {-10, -30}});
      b.Shaded(c);
      b.Polygon({{-6, -68}, {8, -84}, {16, -66}});
      b.Shaded(a);
      for (double x : {-8.0, 6.0}) {
        cairo_new_path(cr);
        // The arc spans 0.9 radians either side of straight right, so it bulges towards the head.
        cairo_arc(cr, x, -50, 14, -0.9, 0.9);
        b.Stroke(c.Shade(0.75), 1.2);
      }
      if (item.detail) {  // stripes across the body
        for (double x : {-14.0, 4.0}) {
          b.Polygon({{x, -68}, {x + 8, -69}, {x + 8, -31}, {x, -32}});
          b.Flat(a);
        }
      }
      Eye(b, 24, -54, 5);
      return true;
    case ItemShape::kStarfish: {
      cairo_new_path(cr);
      for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up, alternate between arm tips and the
        // notches between them. Corner 0 is at (0, -92) and corner 1 at about (10.6, -60.6).
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? 46 : 18;
        const double x = std::cos(angle) * r, y = -46 + std::sin(angle) * r;
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
      }
      cairo_close_path(cr);
      b.Shaded(c);
      for (int i = 0; i < 5; ++i) {
        // The dots step by 72 degrees from the same start, which puts one on each arm.
        const double angle = -M_PI / 2 + i * 2 * M_PI / 5;
        b.Circle(std::cos(angle) * 24, -46 + std::sin(angle) * 24, 3);
        b.Flat(c.Shade(1.35));
      }
      return true;
    }
    case ItemShape::kShell:
      b.GroundShadow(36, 4);
      b.Polygon({{-10, -4}, {10, -4}, {6, 6}, {-6, 6}});
      b.Shaded(c.Shade(0.9));
      cairo_new_path(cr);
      cairo_move_to(cr, 0, -2);
      cairo_curve_to(cr, -60, -10, -40, -84, 0, -80);
      cairo_curve_to(cr, 40, -84, 60, -10, 0, -2);
      cairo_close_path(cr);
      b.Shaded(c);
      for (double x : {-24.0, -12.0, 0.0, 12.0, 24.0}) {
        // Outer ribs end lower to follow the dome: the middle one reaches -74, those at 24 only
        // -62.
        b.Line(0, -4, x, -74 + std::abs(x) * 0.5, c.Shade(0.75), 1.2);
      }
      return true;
    case ItemShape::kCrab:
      b.GroundShadow(44, 4);
      // Both sides come from one set of numbers multiplied by side. The eyes are the exception, as
      // Eye shifts its pupil to the right for both. The body follows the loop and hides the roots
      // of legs and arms.
      for (double side : {-1.0, 1.0}) {
        for (int i = 0; i < 3; ++i) {
          b.Line(side * 20, -22, side * (40 + i * 4), -4 - i * 8, c.Shade(0.85), 2.0);
        }
        b.Line(side * 24, -36, side * 40, -58, c, 2.5);
        b.Ellipse(side * 42, -66, 12, 9);
        b.Shaded(c);
        b.Polygon({{side * 42, -66}, {side * 56, -74}, {side * 52, -62}});
        b.Flat(c.Shade(1.2));
        b.Line(side * 8, -44, side * 10, -56, kDark, 1.4);
        Eye(b, side * 10, -58, 4);
      }
      b.Ellipse(0, -30, 32, 20);
      b.Shaded(c);
      return true;
    case ItemShape::kSeaweed:
      for (int i = 0; i < 3; ++i) {
        const double x = (i - 1) * 14.0;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 5, 0);
        // The tips step down and spread from left to right: (-18, -100), (0, -88) and (18, -76).
        cairo_curve_to(cr, x - 24, -30, x + 18, -60, x - 4 + i * 4, -100 + i * 12);
        cairo_curve_to(cr, x + 24, -60, x - 10, -30, x + 5, 0);
        cairo_close_path(cr);
        b.Shaded(i == 1 ? a : c);
      }
      return true;
    case ItemShape::kCoral:
      for (Point tip : {Point{-30, -80}, Point{-8, -100}, Point{18, -90}, Point{36, -62},
                        Point{-40, -48}}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 0, -30, tip.x * 0.6, tip.y * 0.5, tip.x, tip.y);
        // Each branch is stroked twice along the same curve, first wider in the outline colour,
        // which leaves a rim of 1.3 pixels per side. Stroke takes pixels, so the 13 units are
        // scaled by the item's size: at size 50 the branch is 6.5 pixels wide over 9.1.
        b.Stroke(StorybookBrush::OutlineOf(c), 13.0 * item.size / 100.0 + 2.6);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 0, -30, tip.x * 0.6, tip.y * 0.5, tip.x, tip.y);
        b.Stroke(c, 13.0 * item.size / 100.0);
        b.Circle(tip.x, tip.y, 7);
        b.Shaded(c.Shade(1.15));
      }
      // Painted last to cover the point where all branches start.
      b.Ellipse(0, 0, 24, 6);
      b.Shaded(a);
      return true;
    case ItemShape::kSailboat:
      b.Polygon({{-54, -26}, {54, -26}, {40, 0}, {-40, 0}});
      b.Shaded(c);
      b.Rect(-54, -30, 108, 6);
      b.Shaded(kWhite);
      b.Line(0, -26, 0, -100, kWood, 2.4);
      b.Polygon({{4, -98}, {46, -34}, {4, -34}});
      b.Shaded(kWhite);
      b.Polygon({{-4, -90}, {-36, -36}, {-4, -36}});
      b.Shaded(a);
      // The pennant has a fixed colour, so recolouring the item leaves it alone.
      b.Polygon({{0, -100}, {18, -94}, {0, -88}});
      b.Flat(kRed);
      return true;
    case ItemShape::kLighthouse:
      b.GroundShadow(26, 4);
      b.Polygon({{-20, 0}, {-12, -72}, {12, -72}, {20, 0}});
      b.Shaded(kWhite);
      // The detail moves the two stripes up.
      for (double y : {item.detail ? -26.0 : -12.0, item.detail ? -54.0 : -40.0}) {
        // t0 and t1 are the stripe's lower and upper edges as fractions of the tower's height of
        // 72. The half-width shrinks from 20 to 12 over that height, so 20 - 8t keeps the stripe's
        // ends on the sloping walls. For y = -40 the half-width goes from about 15.6 to 14. A
        // stripe's top, y - 14, must stay above -72 in value, or it would leave the tower.
        const double t0 = -y / 72.0, t1 = (-y + 14) / 72.0;
        b.Polygon({{-20 + 8 * t0, y}, {-20 + 8 * t1, y - 14}, {20 - 8 * t1, y - 14},
                   {20 - 8 * t0, y}});
        b.Shaded(c);
      }
      b.Rect(-10, -86, 20, 14);
      b.Outlined(kYellow);
      b.Polygon({{-14, -86}, {0, -100}, {14, -86}});
      b.Shaded(c);
      b.Rect(-16, -74, 32, 4);
      b.Shaded(kDark);
      return true;
    case ItemShape::kBeachUmbrella:
      b.GroundShadow(44, 5);
      b.Line(0, 0, 0, -80, kWood, 2.5);
      for (int i = 0; i < 4; ++i) {
        const double x0 = -50 + i * 25.0;
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -96);
        cairo_line_to(cr, x0, -66);
        cairo_curve_to(cr, x0 + 8, -72, x0 + 17, -72, x0 + 25, -66);
        cairo_close_path(cr);
        // The comparison acts as an exclusive or: panels 0 and 2 normally take the colour and 1
        // and 3 are white, and the detail swaps them.
        b.Shaded((i % 2 == 0) != item.detail ? c : kWhite);
      }
      return true;
    case ItemShape::kBucket:
      b.GroundShadow(28, 4);
      cairo_new_path(cr);
      // With y growing downwards, the angles from pi to 2 pi trace the upper half of the circle.
      // The pail is painted next and its rim meets the handle's ends.
      cairo_arc(cr, 0, -56, 22, M_PI, 2 * M_PI);
      b.Stroke(a, 2.0);
      b.Polygon({{-26, -56}, {26, -56}, {20, 0}, {-20, 0}});
      b.Shaded(c);
      b.Polygon({{26, -10}, {44, -30}, {50, -26}, {32, -4}});
      b.Shaded(a);
      return true;
    case ItemShape::kPalm:
      b.GroundShadow(36, 5);
      cairo_new_path(cr);
      cairo_move_to(cr, -6, 0);
      cairo_curve_to(cr, -4, -40, 10, -70, 20, -84);
      cairo_line_to(cr, 28, -82);
      cairo_curve_to(cr, 18, -66, 8, -40, 8, 0);
      cairo_close_path(cr);
      b.Shaded(kWood);
      for (int i = 0; i < 6; ++i) {
        // Six fronds fan out over 180 degrees, tilted by 0.2 radians so that the two sides differ.
        // The added 14 makes the tips droop: the first ends near (-19, -65), the last near (67,
        // -75). Each frond is one curve out to the tip and another back to the crown.
        const double angle = -M_PI + i * M_PI / 5 - 0.2;
        const double tx = 24 + std::cos(angle) * 44, ty = -84 + std::sin(angle) * 26 + 14;
        cairo_new_path(cr);
        cairo_move_to(cr, 24, -86);
        cairo_curve_to(cr, 24 + std::cos(angle) * 20, -100 + std::sin(angle) * 10, tx, ty - 12,
                       tx, ty);
        cairo_curve_to(cr, tx - std::cos(angle) * 10, ty - 4, 24 + std::cos(angle) * 14, -84, 24,
                       -82);
        cairo_close_path(cr);
        b.Shaded(c);
      }
      for (double x : {18.0, 28.0}) {
        b.Circle(x, -80, 5);
        b.Shaded(Rgb::Hex(0x7a5230));
      }
      return true;
    case ItemShape::kJellyfish:
      // The tentacles come before the bell, which covers their upper ends.
      for (int i = 0; i < 5; ++i) {
        const double x = -18 + i * 9.0;
        cairo_new_path(cr);
        cairo_move_to(cr, x, -50);
        cairo_curve_to(cr, x - 8, -36, x + 8, -20, x - 2, -4);
        b.Stroke(a, 2.0, 0.9);
      }
      cairo_new_path(cr);
      cairo_arc(cr, 0, -52, 28, M_PI, 2 * M_PI);
      // The arc ends at (28, -52), and this curve continues from there to close the bell's lower
      // edge.
      cairo_curve_to(cr, 20, -46, -20, -46, -28, -52);
      cairo_close_path(cr);
      b.Shaded(c);
      b.Glint(-10, -66, 6);
      return true;
    case ItemShape::kChest:
      b.GroundShadow(44, 5);
      b.Rect(-40, -44, 80, 44);
      b.Shaded(kWood);
      cairo_new_path(cr);
      cairo_move_to(cr, -40, -44);
      cairo_curve_to(cr, -40, -72, 40, -72, 40, -44);
      cairo_close_path(cr);
      b.Shaded(kWood.Shade(1.1));
      // The item's colour reaches only these bands and the lock plate; the wood is fixed.
      for (double x : {-28.0, 24.0}) {
        b.Rect(x, -64, 6, 64);
        b.Shaded(c);
      }
      b.Rect(-6, -50, 12, 14);
      b.Shaded(c);
      b.Circle(0, -43, 2);
      b.Flat(kDark);
      // Even variants, including the default 0, show two yellow discs on the lid.
      if (item.variant % 2 == 0) {
        for (double x : {-14.0, 12.0}) {
          b.Circle(x, -56, 5);
          b.Shaded(kYellow);
        }
      }
      return true;
    case ItemShape::kAnchor:
      cairo_new_path(cr);
      cairo_arc(cr, 0, -86, 9, 0, 2 * M_PI);
      b.Stroke(c, 4.0);
      b.Rect(-4, -78, 8, 70);
      b.Shaded(c);
      b.Rect(-24, -66, 48, 7);
      b.Shaded(c);
      cairo_new_path(cr);
      // This traces the lower part of the circle, touching the base line at y = 0. It ends near x
      // = -32.5 and 32.5 at y = -24, where the two triangles below cover the ends.
      cairo_arc(cr, 0, -34, 34, 0.3, M_PI - 0.3);
      b.Stroke(c, 6.0);
      b.Polygon({{-38, -28}, {-26, -30}, {-34, -18}});
      b.Shaded(c);
      b.Polygon({{38, -28}, {26, -30}, {34, -18}});
      b.Shaded(c);
      return true;
    case ItemShape::kBarrel:
      b.GroundShadow(32, 4);
      // Blob passes through its points smoothly, so the wider middle pair makes the sides bulge.
      b.Blob({{-28, 0}, {-34, -40}, {-28, -80}, {28, -80}, {34, -40}, {28, 0}});
      b.Shaded(c);
      for (double y : {-16.0, -64.0}) {
        b.Rect(-32, y - 3, 64, 6);
        b.Shaded(a);
      }
      return true;
    case ItemShape::kLifebuoy:
      cairo_new_path(cr);
      cairo_arc(cr, 0, -50, 46, 0, 2 * M_PI);
      // The inner circle runs the opposite way to the outer one, so the fill leaves the hole open.
      cairo_arc_negative(cr, 0, -50, 22, 2 * M_PI, 0);
      b.Shaded(kWhite);
      for (int i = 0; i < 4; ++i) {
        // The four bands are 90 degrees apart and 0.7 radians wide. They normally sit on the
        // diagonals; the detail turns them by 45 degrees to the top, bottom and sides.
        const double angle = i * M_PI / 2 + (item.detail ? 0.0 : M_PI / 4);
        cairo_new_path(cr);
        cairo_arc(cr, 0, -50, 46, angle - 0.35, angle + 0.35);
        cairo_arc_negative(cr, 0, -50, 22, angle + 0.35, angle - 0.35);
        cairo_close_path(cr);
        b.Shaded(c);
      }
      return true;
    case ItemShape::kCrate:
      b.GroundShadow(42, 5);
      b.Rect(-38, -72, 76, 72);
      b.Shaded(c);
      b.Rect(-32, -66, 64, 60);
      b.Stroke(c.Shade(0.7), 1.2);
      b.Line(-32, -6, 32, -66, c.Shade(0.75), 3.0);
      return true;
    case ItemShape::kBuoy:
      b.Polygon({{-16, -40}, {-6, -92}, {6, -92}, {16, -40}});
      b.Shaded(c);
      b.Rect(-12, -70, 24, 10);
      b.Shaded(kWhite);
      b.Circle(0, -96, 5);
      b.Outlined(kYellow);
      b.Ellipse(0, -36, 30, 10);
      b.Shaded(a);
      return true;
    case ItemShape::kGull:
      cairo_new_path(cr);
      cairo_move_to(cr, -40, -60);
      cairo_curve_to(cr, -26, -76, -12, -70, 0, -56);
      cairo_curve_to(cr, 12, -72, 30, -78, 44, -62);
      // The wings are a single open line, so they take the outline colour rather than a fill. It
      // derives from the item's colour, so recolouring changes them too.
      b.Stroke(StorybookBrush::OutlineOf(c), 3.0);
      b.Ellipse(2, -54, 10, 5);
      b.Outlined(c);
      b.Polygon({{12, -56}, {20, -54}, {12, -52}});
      b.Flat(kYellow);
      return true;
    case ItemShape::kBubbles:
      for (Point p : {Point{0, -10}, Point{8, -36}, Point{-4, -58}, Point{10, -82}}) {
        // Higher bubbles are larger: the radius is 6.6 at y = -10 and about 10.9 at y = -82.
        b.Circle(p.x, p.y, 6 + std::abs(p.y) * 0.06);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
        // The path must survive this fill because Stroke uses it for the rim.
        cairo_fill_preserve(cr);
        b.Stroke(kWhite, 1.2, 0.9);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace glimmer::content
