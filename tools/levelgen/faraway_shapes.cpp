// Objects far away and make-believe: space, deserts, snow, castles, circus and jungle.

#include <cmath>

#include "item_painter.h"

namespace glimmer::content {
namespace {

// Fixed colours for parts that must not follow the item's own colour or accent, such as snow, eyes
// and flame. The unnamed namespace keeps them apart from the constants of the same name in
// home_shapes.cpp, where kDark and kGlass have other values.
const Rgb kWhite = Rgb::Hex(0xfaf6ee);
const Rgb kDark = Rgb::Hex(0x2a2a3a);
const Rgb kYellow = Rgb::Hex(0xf6c945);
const Rgb kOrange = Rgb::Hex(0xe8873a);
const Rgb kGlass = Rgb::Hex(0xbfe6f5);
const Rgb kStone = Rgb::Hex(0xb9ad9c);
const Rgb kBrown = Rgb::Hex(0x8a5a3b);

// The pupil sits 0.2 r to the right and has a radius of 0.55 r, so it reaches 0.75 r and stays
// inside the white. With r = 7 it is 1.4 off centre and 3.85 in radius.
void Eye(StorybookBrush& b, double x, double y, double r) {
  b.Circle(x, y, r);
  b.Flat(kWhite);
  b.Circle(x + r * 0.2, y, r * 0.55);
  b.Flat(kDark);
}

// Leaves a closed five-pointed star as the current path and paints nothing; the caller fills it.
// Ten points lie 36 degrees apart, starting straight up, with even ones on the outer radius and
// odd ones on the inner.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    const double angle = -M_PI / 2 + i * M_PI / 5;
    const double r = i % 2 == 0 ? outer : inner;
    const double x = cx + std::cos(angle) * r, y = cy + std::sin(angle) * r;
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

}  // namespace

// Returns true once the item is painted, or false with nothing drawn when the shape is not one of
// these. Coordinates centre on x = 0 with the ground at y = 0 and up being negative, to a height
// of roughly 100. Parts go on from back to front, so the order of the calls decides what hides
// what. item.detail alters the rocket, alien, cactus, snowman, penguin and tent, and has no effect
// on the other shapes here.
bool ItemPainter::PaintFaraway(StorybookBrush& b, const SceneItem& item) {
  const Rgb& c = item.colour;
  const Rgb& a = item.accent;
  cairo_t* cr = b.Context();
  switch (item.shape) {
    case ItemShape::kPlanet:
      b.Circle(0, -50, 36);
      b.Shaded(c);
      // The band's left end at x = -34 stays just inside the planet, whose edge at this height is
      // about -34.6.
      b.Ellipse(-8, -40, 26, 6);
      b.Flat(c.Shade(0.85));
      b.Circle(12, -64, 6);
      b.Flat(c.Shade(0.8));
      cairo_save(cr);
      // The origin moves to the planet's centre first, so that the tilt turns the ring about that
      // point.
      cairo_translate(cr, 0, -50);
      cairo_rotate(cr, -0.35);
      cairo_new_path(cr);
      cairo_scale(cr, 1, 0.28);
      // Angles run from +x towards +y, which is down, so 0 to pi is the near half of the ring.
      // Squashed by 0.28, the circle of radius 58 is about 16 deep and passes in front of the
      // disc.
      cairo_arc(cr, 0, 0, 58, 0, M_PI);
      // Cairo keeps the path as already transformed, so the ring stays an ellipse while the pen is
      // no longer squashed by the scale.
      cairo_restore(cr);
      // The width grows with the item: 6 at size 100, 3.5 at size 50.
      b.Stroke(a, 5.0 * item.size / 100.0 + 1.0);
      return true;
    case ItemShape::kStar:
      StarPath(cr, 0, -50, 48, 20);
      b.Shaded(c);
      b.Glint(-8, -62, 6);
      return true;
    case ItemShape::kRocket:
      // Flame and fins come before the hull, which covers their inner edges. The flame tip reaches
      // y = 6, a little below the ground line.
      b.Polygon({{-10, -14}, {0, 6}, {10, -14}});
      b.Flat(kOrange);
      b.Polygon({{-16, -40}, {-32, -8}, {-14, -14}});
      b.Shaded(a);
      b.Polygon({{16, -40}, {32, -8}, {14, -14}});
      b.Shaded(a);
      cairo_new_path(cr);
      cairo_move_to(cr, -16, -14);
      cairo_curve_to(cr, -22, -50, -12, -82, 0, -100);
      cairo_curve_to(cr, 12, -82, 22, -50, 16, -14);
      cairo_close_path(cr);
      b.Shaded(c);
      if (!item.detail) {
        b.Circle(0, -58, 9);
        b.Outlined(kGlass);
      }
      b.Polygon({{-10, -84}, {0, -100}, {10, -84}});
      b.Shaded(a);
      return true;
    case ItemShape::kUfo:
      // The dome is a full circle; the saucer painted next hides its lower part.
      b.Ellipse(0, -52, 18, 18);
      b.Outlined(kGlass);
      b.Ellipse(0, -40, 46, 14);
      b.Shaded(c);
      for (int i = -2; i <= 2; ++i) {
        b.Circle(i * 16.0, -38, 3.5);
        b.Flat(a);
      }
      b.Polygon({{-16, -28}, {16, -28}, {30, 0}, {-30, 0}});
      // Polygon leaves its path on the context, so the beam can be filled here with a translucent
      // source. It starts at y = -28, just above the saucer's lower edge at -26, which leaves no
      // gap.
      cairo_set_source_rgba(cr, 1.0, 0.95, 0.6, 0.35);
      cairo_fill(cr);
      return true;
    case ItemShape::kAlien:
      b.GroundShadow(24, 4);
      b.Line(-8, -80, -16, -100, c, 2.0);
      b.Line(8, -80, 16, -100, c, 2.0);
      b.Circle(-16, -100, 4);
      b.Flat(a);
      b.Circle(16, -100, 4);
      b.Flat(a);
      b.Blob({{-20, 0}, {-22, -30}, {-26, -64}, {0, -90}, {26, -64}, {22, -30}, {20, 0}});
      b.Shaded(c);
      Eye(b, -8, -62, 7);
      Eye(b, 10, -62, 5);
      // Clears any leftover point, which cairo_arc would otherwise join to the mouth with a
      // straight line.
      cairo_new_path(cr);
      if (item.detail) {
        cairo_arc(cr, 0, -30, 10, M_PI + 0.5, 2 * M_PI - 0.5);  // a frown
      } else {
        // The smile is the lower part of a circle centred at -46, the frown the upper part of one
        // centred at -30. The different centres keep both mouths between about y = -43 and -35.
        cairo_arc(cr, 0, -46, 10, 0.3, M_PI - 0.3);
      }
      b.Stroke(kDark, 2.4);
      return true;
    case ItemShape::kCactus:
      b.GroundShadow(30, 4);
      b.RoundRect(-12, -100, 24, 100, 12);
      b.Shaded(c);
      b.RoundRect(-36, -70, 12, 34, 6);
      b.Shaded(c);
      // The horizontal piece runs to x = -6, well into the trunk that begins at -12, so the arm
      // looks joined.
      b.RoundRect(-36, -44, 30, 12, 6);
      b.Shaded(c);
      if (!item.detail) {  // the detail breaks off the right arm
        b.RoundRect(24, -84, 12, 30, 6);
        b.Shaded(c);
        b.RoundRect(6, -62, 30, 12, 6);
        b.Shaded(c);
      }
      b.Circle(0, -100, 7);
      b.Shaded(a);
      return true;
    case ItemShape::kPyramid:
      b.GroundShadow(70, 5);
      b.Polygon({{-70, 0}, {0, -90}, {70, 0}});
      b.Shaded(c);
      // A darker right-hand face over the full triangle gives the pyramid its solid look.
      b.Polygon({{0, -90}, {70, 0}, {22, 0}});
      b.Flat(c.Shade(0.8));
      for (double y : {-20.0, -40.0, -60.0}) {
        // Half the width of the triangle at height y: 70 at the ground, 0 at the tip, and about
        // 38.9 at y = -40. It has to follow the 70 and 90 of the outline above, or the courses
        // would miss the edges.
        const double half = 70 * (1 + y / 90);
        b.Line(-half, y, half, y, c.Shade(0.7), 1.0);
      }
      b.Polygon({{-8, 0}, {-8, -14}, {0, -20}, {8, -14}, {8, 0}});
      b.Flat(kDark);
      return true;
    case ItemShape::kSnowman:
      b.GroundShadow(34, 4);
      // The snow is a fixed white, so item.colour shows in the scarf alone and the accent is not
      // used.
      b.Circle(0, -26, 28);
      b.Shaded(kWhite);
      b.Circle(0, -68, 20);
      b.Shaded(kWhite);
      if (!item.detail) {  // the detail takes the hat off
        b.Rect(-14, -104, 28, 18);
        b.Shaded(kDark);
        b.Rect(-20, -88, 40, 4);
        b.Shaded(kDark);
      }
      b.Polygon({{2, -68}, {22, -64}, {2, -62}});
      b.Flat(kOrange);
      b.Circle(-7, -72, 2.4);
      b.Flat(kDark);
      b.Circle(7, -72, 2.4);
      b.Flat(kDark);
      // The scarf lies over the neck, where the head ends at y = -48 and the body begins at -54.
      b.RoundRect(-22, -52, 44, 8, 4);
      b.Shaded(c);
      b.Rect(8, -50, 8, 22);
      b.Shaded(c);
      for (double y : {-36.0, -22.0}) {
        b.Circle(0, y, 2.6);
        b.Flat(kDark);
      }
      return true;
    case ItemShape::kIgloo:
      b.GroundShadow(58, 5);
      cairo_new_path(cr);
      cairo_arc(cr, 0, 0, 56, M_PI, 2 * M_PI);
      cairo_close_path(cr);
      b.Shaded(c);
      for (double r : {18.0, 36.0}) {
        const double y = -56 + r;
        // Half the dome's width at height y, by Pythagoras on the radius 56: for r = 18, y is -38
        // and half is about 41.1, so the line ends on the outline.
        const double half = std::sqrt(56 * 56 - y * y);
        b.Line(-half, y, half, y, c.Shade(0.8), 1.0);
      }
      cairo_new_path(cr);
      // The arc begins at (-16, -16), and cairo links this point to it with a straight line, which
      // forms the left door post.
      cairo_move_to(cr, -16, 0);
      cairo_arc(cr, 0, -16, 16, M_PI, 2 * M_PI);
      cairo_line_to(cr, 16, 0);
      cairo_close_path(cr);
      b.Shaded(Rgb::Hex(0x5a6a8a));
      return true;
    case ItemShape::kPenguin:
      // Facing the player: a head apart from the body, a white face and belly, flippers held out
      // and big orange feet, so it reads as a penguin rather than an egg.
      b.GroundShadow(26, 4);
      b.Ellipse(-11, -4, 11, 5);
      b.Shaded(kOrange);
      b.Ellipse(11, -4, 11, 5);
      b.Shaded(kOrange);
      // Flippers go under the body, so that their shoulders are hidden by it.
      b.Polygon({{-20, -60}, {-36, -30}, {-30, -26}, {-16, -46}});
      b.Shaded(c);
      b.Polygon({{20, -60}, {36, -30}, {30, -26}, {16, -46}});
      b.Shaded(c);
      b.Ellipse(0, -38, 23, 34);
      b.Shaded(c);
      b.Ellipse(0, -34, 16, 26);
      b.Flat(kWhite);
      b.Circle(0, -80, 17);
      b.Shaded(c);
      b.Circle(-6, -79, 8);
      b.Flat(kWhite);
      b.Circle(6, -79, 8);
      b.Flat(kWhite);
      Eye(b, -6, -81, 2.6);
      Eye(b, 6, -81, 2.6);
      b.Polygon({{-5, -75}, {5, -75}, {0, -67}});
      b.Shaded(kOrange);
      // The scarf covers the join of head and body and is the one part in the accent colour, so
      // with the detail set the accent does not show.
      if (!item.detail) {
        b.RoundRect(-17, -66, 34, 6, 3);
        b.Shaded(a);
      }
      return true;
    case ItemShape::kCastleTower:
      b.GroundShadow(36, 5);
      b.Rect(-26, -76, 52, 76);
      b.Shaded(kStone);
      for (int i = 0; i < 3; ++i) {
        // Battlements start at -26, -6 and 14, each 12 wide, so the last ends at 26 with the wall.
        // The roof is painted over them and leaves the outer corners showing.
        b.Rect(-26 + i * 20.0, -84, 12, 8);
        b.Shaded(kStone);
      }
      b.Polygon({{-30, -76}, {0, -104}, {30, -76}});
      b.Shaded(c);
      b.RoundRect(-8, -60, 16, 22, 8);
      b.Outlined(kYellow.Shade(1.2));
      b.RoundRect(-12, -24, 24, 24, 10);
      b.Shaded(kBrown);
      return true;
    case ItemShape::kFlag:
      b.Line(0, 0, 0, -100, kDark, 2.0);
      cairo_new_path(cr);
      cairo_move_to(cr, 0, -98);
      cairo_curve_to(cr, 20, -108, 30, -86, 50, -94);
      cairo_line_to(cr, 50, -66);
      // The lower edge is the upper one moved down by 28 and traced backwards (-94 becomes -66,
      // -86 becomes -58), so the cloth keeps the same depth along the wave. Change both curves
      // together.
      cairo_curve_to(cr, 30, -58, 20, -80, 0, -70);
      cairo_close_path(cr);
      b.Shaded(c);
      b.Circle(24, -82, 6);
      b.Flat(a);
      return true;
    case ItemShape::kTent: {
      b.GroundShadow(70, 6);
      for (int i = 0; i < 6; ++i) {
        // Six panels of 21.3 span x = -64 to 63.8 and meet at the tip.
        const double x0 = -64 + i * 21.3, x1 = x0 + 21.3;
        b.Polygon({{0, -84}, {x0, -6}, {x1, -6}});
        // The comparison swaps the stripes: panel 0 is coloured without the detail and white with
        // it, and its neighbours follow in turn.
        b.Shaded((i % 2 == 0) != item.detail ? c : kWhite);
      }
      b.Polygon({{-12, -6}, {0, -40}, {12, -6}});
      b.Flat(kDark);
      b.Line(0, -84, 0, -102, kDark, 1.5);
      b.Polygon({{0, -102}, {16, -97}, {0, -92}});
      b.Flat(a);
      return true;
    }
    case ItemShape::kBalloon:
      // The string is stroked first, so the balloon and its knot cover the upper end.
      cairo_new_path(cr);
      cairo_move_to(cr, 0, -40);
      cairo_curve_to(cr, -8, -26, 8, -14, 0, 0);
      b.Stroke(kDark, 1.0);
      b.Ellipse(0, -68, 24, 30);
      b.Shaded(c);
      b.Polygon({{-4, -36}, {4, -36}, {0, -42}});
      b.Flat(c.Shade(0.8));
      b.Glint(-8, -80, 6);
      return true;
    case ItemShape::kParrot:
      // The tail comes first and the body hides its root; tail and wing share the accent.
      cairo_new_path(cr);
      cairo_move_to(cr, -6, -40);
      cairo_line_to(cr, -24, 0);
      cairo_line_to(cr, -10, -2);
      cairo_close_path(cr);
      b.Shaded(a);
      b.Ellipse(0, -50, 16, 24);
      b.Shaded(c);
      b.Ellipse(-6, -46, 10, 18);
      b.Shaded(a);
      b.Circle(4, -80, 14);
      b.Shaded(c);
      b.Polygon({{14, -84}, {26, -78}, {16, -70}});
      b.Shaded(kYellow);
      Eye(b, 8, -84, 3);
      return true;
    case ItemShape::kCrater:
      b.Ellipse(0, -12, 48, 12);
      b.Flat(c.Shade(0.7));
      b.Ellipse(2, -10, 40, 8);
      b.Flat(c.Shade(0.55));
      cairo_new_path(cr);
      cairo_arc(cr, 0, -12, 48, 0, M_PI);
      b.Stroke(c.Shade(1.2), 2.0);
      return true;
    case ItemShape::kMonkey:
      cairo_new_path(cr);
      cairo_move_to(cr, -16, -20);
      cairo_curve_to(cr, -50, -20, -40, -70, -20, -60);
      b.Stroke(c, 3.0);
      b.Ellipse(0, -30, 20, 26);
      b.Shaded(c);
      b.Ellipse(2, -28, 11, 15);
      b.Flat(a);
      // The ears sit 20 to either side of the head's centre at x = 2, hence -18 and 22. The head
      // is painted after them and covers their inner halves.
      for (double x : {-18.0, 22.0}) {
        b.Circle(x, -74, 8);
        b.Shaded(c);
      }
      b.Circle(2, -70, 20);
      b.Shaded(c);
      b.Ellipse(6, -64, 13, 11);
      b.Flat(a);
      Eye(b, -2, -74, 3);
      Eye(b, 10, -74, 3);
      return true;
    case ItemShape::kCrystal:
      b.GroundShadow(30, 4);
      b.Polygon({{-26, 0}, {-34, -40}, {-18, -62}, {-10, -10}});
      b.Shaded(c.Shade(0.9));
      b.Polygon({{-12, 0}, {-14, -70}, {0, -100}, {14, -70}, {12, 0}});
      b.Shaded(c);
      // The right shard is painted after the middle one and overlaps it, while the left shard lies
      // behind.
      b.Polygon({{10, 0}, {22, -54}, {34, -40}, {26, 0}});
      b.Shaded(c.Shade(1.1));
      b.Polygon({{-6, -70}, {0, -92}, {4, -70}});
      b.Flat(kWhite, 0.6);
      return true;
    case ItemShape::kCamel:
      b.GroundShadow(44, 5);
      // The legs reach up to y = -40, where the body painted next covers their tops.
      for (double x : {-26.0, -14.0, 14.0, 24.0}) {
        b.Rect(x - 3, -40, 6, 40);
        b.Shaded(c.Shade(0.9));
      }
      b.Blob({{-36, -40}, {-30, -60}, {-16, -74}, {-4, -58}, {8, -74}, {22, -60}, {32, -40},
              {0, -34}});
      b.Shaded(c);
      b.Polygon({{26, -50}, {40, -80}, {48, -80}, {36, -46}});
      b.Shaded(c);
      b.Ellipse(50, -82, 10, 7);
      b.Shaded(c);
      Eye(b, 50, -85, 2);
      // The saddle cloth bridges the dip between the two humps, which peak at x = -16 and 8.
      b.Rect(-18, -72, 24, 8);
      b.Shaded(a);
      return true;
    case ItemShape::kLantern:
      b.Line(0, -100, 0, -80, kDark, 1.2);
      b.Ellipse(0, -56, 24, 26);
      b.Shaded(c);
      for (double x : {-12.0, 0.0, 12.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x * 0.5, -80);
        // Scaling by x bends the outer ribs outwards in mirror image, from 6 at the ends to about
        // 18 halfway down, and leaves the middle one straight. The caps painted below cover the
        // rib ends.
        cairo_curve_to(cr, x * 1.8, -70, x * 1.8, -42, x * 0.5, -32);
        b.Stroke(c.Shade(0.7), 1.0);
      }
      b.Rect(-8, -84, 16, 6);
      b.Shaded(kYellow);
      b.Rect(-8, -32, 16, 6);
      b.Shaded(kYellow);
      b.Line(0, -26, 0, -14, a, 2.0);
      return true;
    // Reached before any drawing, so the caller can take false to mean that the picture is
    // unchanged.
    default:
      return false;
  }
}

}  // namespace glimmer::content
