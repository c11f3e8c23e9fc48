// Countryside objects: trees, plants, farm animals and buildings.

#include <cmath>

#include "item_painter.h"

namespace glimmer::content {
namespace {

// Fixed colours shared by the shapes below. Parts painted with them ignore the item's own colours,
// so recolouring an item leaves them as they are.
const Rgb kBark = Rgb::Hex(0x8a5a3b);
const Rgb kWhite = Rgb::Hex(0xfaf6ee);
const Rgb kDark = Rgb::Hex(0x3a2a22);
const Rgb kPink = Rgb::Hex(0xf2a7a0);
const Rgb kYellow = Rgb::Hex(0xf6c945);
const Rgb kOrange = Rgb::Hex(0xe8873a);

// The highlight is placed in proportion to r, up and to the left, and must come second or the dark
// disc would cover it.
void Eye(StorybookBrush& b, double x, double y, double r) {
  b.Circle(x, y, r);
  b.Flat(kDark);
  b.Circle(x - r * 0.3, y - r * 0.35, r * 0.35);
  b.Flat(kWhite);
}

// Expects a negative top: the height is -top, so each leg ends on the ground line y = 0. With top
// = -30 it runs from -30 down to 0. Callers draw legs before the body, which then lies in front of
// them.
void Legs(StorybookBrush& b, const Rgb& colour, std::initializer_list<double> xs, double top,
          double width) {
  for (double x : xs) {
    b.RoundRect(x - width / 2, top, width, -top, width * 0.3);
    b.Shaded(colour);
  }
}

// Width stretches only the crown and the shadow; the trunk and all heights stay fixed. The trunk
// reaches up to -45 while the crown's lowest points lie at -36 and -38, so the later crown covers
// the trunk's top and leaves no gap.
void RoundTree(StorybookBrush& b, const Rgb& leaves, double width) {
  b.GroundShadow(width * 0.55, 6);
  b.Polygon({{-6, 0}, {-4, -45}, {4, -45}, {6, 0}});
  b.Shaded(kBark);
  b.Blob({{-width * 0.5, -50}, {-width * 0.45, -78}, {-width * 0.15, -100}, {width * 0.2, -98},
          {width * 0.48, -80}, {width * 0.5, -52}, {width * 0.2, -36}, {-width * 0.25, -38}});
  b.Shaded(leaves);
  b.Blob({{-width * 0.3, -70}, {-width * 0.1, -90}, {width * 0.1, -84}, {-width * 0.05, -66}});
  b.Flat(leaves.Shade(1.25), 0.7);
}

}  // namespace

// Paints in local coordinates, with the ground at y = 0 and negative y upwards; position, size and
// mirroring are not read here. Returns false, with nothing drawn, for a shape outside this group.
// Later parts cover earlier ones, so the order within a case matters. Only the fruit tree, bush,
// mushroom, sun, house and cow read item.detail; flipping it on another shape here changes no
// pixels, and the planner turns down such a proposal.
bool ItemPainter::PaintCountryside(StorybookBrush& b, const SceneItem& item) {
  const Rgb& c = item.colour;
  const Rgb& a = item.accent;
  cairo_t* cr = b.Context();
  switch (item.shape) {
    case ItemShape::kTreeRound:
      // % and * bind equally and run left to right, so this is 64 + (variant % 3) * 8: variants 0,
      // 1 and 2 give widths 64, 72 and 80, and variant 5 gives 80 again.
      RoundTree(b, c, 64 + item.variant % 3 * 8);
      return true;
    case ItemShape::kTreeFruit: {
      // The accent colours the leaves here and the main colour the fruit. The width ignores the
      // variant, because the fruit positions are fixed and have to stay within the crown's 35
      // units either side.
      RoundTree(b, a, 70);
      // The detail takes three fruits off, a changed count to spot.
      const Point fruits[] = {{-18, -60}, {10, -80}, {20, -56}, {-6, -48}, {-22, -82}, {2, -66}};
      // The first three points are painted in both states, so the fruits that disappear are the
      // last three in the array.
      for (int i = 0; i < (item.detail ? 3 : 6); ++i) {
        b.Circle(fruits[i].x, fruits[i].y, 5.5);
        b.Shaded(c);
      }
      return true;
    }
    case ItemShape::kTreePine:
      b.GroundShadow(24, 5);
      b.Rect(-5, -18, 10, 18);
      b.Shaded(kBark);
      // Tiers go from bottom to top, each covering the tip of the one below. The bases lie at -14,
      // -40 and -66 with half widths 26, 20 and 14; the first tip, at -58, thus ends up behind the
      // second tier.
      for (int i = 0; i < 3; ++i) {
        const double base = -14 - i * 26;
        const double half = 26 - i * 6;
        b.Polygon({{-half, base}, {0, base - 44}, {half, base}});
        b.Shaded(c.Shade(1.0 + i * 0.06));
      }
      return true;
    case ItemShape::kBush:
      b.GroundShadow(40, 5);
      b.Blob({{-42, 0}, {-46, -28}, {-22, -52}, {6, -56}, {34, -44}, {46, -20}, {38, 0}});
      b.Shaded(c);
      // These dots are the bush's only use of the accent, so once detail is set an accent change
      // no longer shows.
      if (!item.detail) {
        for (Point p : {Point{-20, -30}, Point{12, -38}, Point{26, -16}, Point{-4, -44}}) {
          b.Circle(p.x, p.y, 5);
          b.Flat(a);
        }
      }
      return true;
    case ItemShape::kFlower:
      b.Line(0, 0, 0, -60, Rgb::Hex(0x5d9a45), 2.0);
      b.Ellipse(9, -28, 10, 4);
      b.Flat(Rgb::Hex(0x6aa84f));
      // Five petals sit 72 degrees apart on a circle of radius 13 around (0, -72). With radius 11
      // each stops 2 units short of the middle, a hole that the yellow disc of radius 8 then
      // covers.
      for (int i = 0; i < 5; ++i) {
        const double angle = i * 2 * M_PI / 5;
        b.Circle(std::cos(angle) * 13, -72 + std::sin(angle) * 13, 11);
        b.Shaded(c);
      }
      b.Circle(0, -72, 8);
      b.Shaded(kYellow);
      return true;
    case ItemShape::kTulip:
      b.Line(0, 0, 0, -60, Rgb::Hex(0x5d9a45), 2.0);
      b.Ellipse(-8, -24, 9, 4);
      b.Flat(Rgb::Hex(0x6aa84f));
      b.Polygon({{-16, -88}, {-8, -76}, {0, -92}, {8, -76}, {16, -88}, {14, -62}, {-14, -62}});
      b.Shaded(c);
      return true;
    case ItemShape::kMushroom:
      b.GroundShadow(30, 4);
      b.RoundRect(-12, -50, 24, 50, 8);
      b.Shaded(kWhite);
      b.Blob({{-44, -44}, {-30, -86}, {0, -98}, {30, -86}, {44, -44}});
      b.Shaded(c);
      for (Point p : {Point{-20, -66}, Point{8, -80}, Point{24, -58}}) {
        b.Ellipse(p.x, p.y, 7, 5);
        b.Flat(kWhite);
        // The break follows the painting, so a set detail still leaves the first spot, at (-20,
        // -66), and drops the other two.
        if (item.detail) break;
      }
      return true;
    case ItemShape::kRock:
      b.GroundShadow(48, 5);
      b.Blob({{-50, 0}, {-44, -36}, {-10, -60}, {26, -50}, {50, -14}, {40, 0}});
      b.Shaded(c);
      b.Blob({{-30, -34}, {-12, -48}, {4, -40}, {-18, -28}});
      b.Flat(c.Shade(1.3), 0.6);
      return true;
    case ItemShape::kCloud:
      b.Blob({{-60, -20}, {-50, -48}, {-20, -60}, {8, -78}, {40, -62}, {62, -36}, {50, -16},
              {0, -12}});
      b.ShadedSoft(c);
      b.Blob({{-40, -40}, {-16, -56}, {10, -62}, {-10, -44}});
      b.Flat(kWhite, 0.7);
      return true;
    case ItemShape::kSun: {
      // Twelve rays stand 30 degrees apart, from radius 40 to 54. The disc has radius 36, which
      // leaves a ring 4 units wide between it and the rays.
      for (int i = 0; i < 12; ++i) {
        const double angle = i * M_PI / 6;
        b.Polygon({{std::cos(angle - 0.12) * 40, -50 + std::sin(angle - 0.12) * 40},
                   {std::cos(angle) * 54, -50 + std::sin(angle) * 54},
                   {std::cos(angle + 0.12) * 40, -50 + std::sin(angle + 0.12) * 40}});
        b.Flat(c.Shade(1.1));
      }
      b.Circle(0, -50, 36);
      b.Shaded(c);
      Eye(b, -12, -54, 3.5);
      Eye(b, 12, -54, 3.5);
      // cairo_arc draws a line from the current point to the start of the arc, so any leftover
      // path has to be dropped first.
      cairo_new_path(cr);
      // With y growing downwards, angles between pi and 2 pi trace the upper half of a circle. The
      // two centres differ so that both mouths fall in about the same band: the frown peaks at -42
      // and the smile dips to -32.
      if (item.detail) {
        cairo_arc(cr, 0, -28, 14, M_PI + 0.5, 2 * M_PI - 0.5);  // a frown
      } else {
        cairo_arc(cr, 0, -46, 14, 0.3, M_PI - 0.3);
      }
      b.Stroke(kDark, 2.2);
      return true;
    }
    case ItemShape::kBird:
      // A songbird in flight: a round body and head, a fanned tail and a rounded wing raised over
      // the back, so even a small one reads as a bird and not as a folded paper dart.
      b.Polygon({{-20, -52}, {-44, -62}, {-46, -52}, {-44, -42}, {-20, -46}});
      b.Shaded(c.Shade(0.8));
      b.Ellipse(-2, -50, 26, 14);
      b.Shaded(c);
      b.Ellipse(2, -44, 16, 7);
      b.Flat(c.Mix(kWhite, 0.55));
      b.Circle(24, -58, 11);
      b.Shaded(c);
      b.Polygon({{33, -61}, {44, -57}, {33, -54}});
      b.Flat(kOrange);
      Eye(b, 27, -61, 2.4);
      // The wing comes after body and head so that it lies over the back; its lower points at -58
      // sit inside the body, whose top is at -64.
      b.Blob({{-14, -58}, {-22, -76}, {-12, -92}, {2, -88}, {10, -72}, {8, -58}});
      b.Shaded(c.Shade(0.88));
      cairo_new_path(cr);
      // Each move_to starts a separate piece of the path, so the two feather lines stay
      // unconnected and a single stroke paints both.
      for (double y : {-66.0, -76.0}) {
        cairo_move_to(cr, -16, y + 4);
        cairo_curve_to(cr, -10, y - 2, -2, y - 2, 6, y + 2);
      }
      b.Stroke(c.Shade(0.6), 1.0);
      return true;
    case ItemShape::kButterfly:
      // Side flips only the x coordinates, giving two matching halves. The upper wings meet at x =
      // 0 and the lower ones stop at 2 either side, so the body, 4 wide each way, has to come last
      // to cover the seam.
      for (double side : {-1.0, 1.0}) {
        b.Ellipse(side * 20, -62, 20, 16);
        b.Shaded(c);
        b.Ellipse(side * 16, -36, 14, 11);
        b.Shaded(a);
        b.Circle(side * 20, -62, 5);
        b.Flat(kWhite, 0.8);
      }
      b.Ellipse(0, -50, 4, 22);
      b.Flat(kDark);
      return true;
    case ItemShape::kFence:
      // Pickets stand at -60, -30, 0, 30 and 60. The 30.0 keeps the sums in double, as a braced
      // Point with double members would not accept a computed int. The rails follow, crossing in
      // front and reaching 2 units past the outer pickets.
      for (int i = -2; i <= 2; ++i) {
        b.Polygon({{i * 30.0 - 6, 0}, {i * 30.0 - 6, -62}, {i * 30.0, -70}, {i * 30.0 + 6, -62},
                   {i * 30.0 + 6, 0}});
        b.Shaded(c);
      }
      b.Rect(-68, -52, 136, 9);
      b.Shaded(c.Shade(0.9));
      b.Rect(-68, -24, 136, 9);
      b.Shaded(c.Shade(0.9));
      return true;
    case ItemShape::kHayBale:
      b.GroundShadow(54, 6);
      b.RoundRect(-50, -64, 90, 64, 14);
      b.Shaded(c);
      b.Ellipse(40, -32, 18, 32);
      b.Shaded(c.Shade(1.1));
      cairo_new_path(cr);
      // The radii come to 3.3, 7.15, 11 and 14.85, all within the end face's half width of 18. No
      // new path is begun between arcs, so cairo joins them by straight segments into one line
      // that winds outwards.
      for (double r = 6; r < 28; r += 7) cairo_arc(cr, 40, -32, r * 0.55, 0, 1.7 * M_PI);
      b.Stroke(c.Shade(0.7), 1.0);
      return true;
    case ItemShape::kPumpkin:
      b.GroundShadow(40, 5);
      // The middle segment is listed last on purpose: it has to overlap both side segments.
      for (double x : {-22.0, 22.0, 0.0}) {
        b.Ellipse(x, -30, 24, 30);
        b.Shaded(c);
      }
      b.Polygon({{-3, -58}, {-2, -76}, {6, -78}, {4, -58}});
      b.Shaded(Rgb::Hex(0x6b8e3a));
      return true;
    case ItemShape::kHouse: {
      b.GroundShadow(60, 6);
      b.Rect(-46, -58, 92, 58);
      b.Shaded(c);
      // Only the chimney depends on detail. It rises to -104, above the ridge at -100, so the
      // change shows in the outline of the house.
      if (!item.detail) {
        b.Rect(26, -104, 12, 30);
        b.Shaded(Rgb::Hex(0xa0644a));
      }
      b.Polygon({{-56, -56}, {0, -100}, {56, -56}});
      b.Shaded(a);
      b.RoundRect(-30, -38, 18, 38, 4);
      b.Shaded(Rgb::Hex(0x8b5a3c));
      b.Circle(-16, -18, 1.8);
      b.Flat(kYellow);
      // The panes span -1 to 13 and 17 to 31, clear of the door, which ends at -12, and within the
      // wall's edge at 46.
      for (double x : {6.0, 24.0}) {
        b.Rect(x - 7, -44, 14, 14);
        b.Outlined(Rgb::Hex(0xfff1b8));
        b.Line(x, -44, x, -30, kWhite, 1.0);
      }
      return true;
    }
    case ItemShape::kBarn:
      b.GroundShadow(64, 6);
      b.Polygon({{-54, 0}, {-54, -62}, {-30, -92}, {30, -92}, {54, -62}, {54, 0}});
      b.Shaded(c);
      // The roof is a band: four points run left to right along the outer edge, four come back
      // along the inner one. Reordering them would make the outline cross itself.
      b.Polygon({{-60, -60}, {-32, -96}, {32, -96}, {60, -60}, {54, -58}, {28, -88}, {-28, -88},
                 {-54, -58}});
      b.Shaded(a);
      b.Rect(-20, -46, 40, 46);
      b.Shaded(c.Shade(0.8));
      b.Line(-20, -46, 20, 0, kWhite, 2.0);
      b.Line(20, -46, -20, 0, kWhite, 2.0);
      b.Rect(-8, -76, 16, 14);
      b.Outlined(Rgb::Hex(0xfff1b8));
      return true;
    case ItemShape::kCow:
      b.GroundShadow(46, 5);
      Legs(b, kWhite, {-28, -14, 14, 28}, -30, 9);
      b.Ellipse(-2, -44, 38, 22);
      b.Shaded(kWhite);
      // Detail removes only this rear patch. The front one stays, so an accent change still shows
      // in both states.
      if (!item.detail) {
        b.Blob({{-24, -58}, {-8, -60}, {-4, -44}, {-20, -36}});
        b.Flat(a);
      }
      b.Blob({{10, -44}, {22, -54}, {28, -40}, {16, -32}});
      b.Flat(a);
      b.Ellipse(40, -58, 14, 16);
      b.Shaded(kWhite);
      b.Ellipse(46, -50, 10, 7);
      b.Shaded(kPink);
      // The main colour reaches only these two small triangles on the head; the body is fixed
      // white and the patches use the accent. A change of main colour therefore alters few pixels.
      b.Polygon({{32, -72}, {30, -82}, {38, -74}});
      b.Shaded(c);
      b.Polygon({{46, -72}, {50, -82}, {52, -72}});
      b.Shaded(c);
      Eye(b, 40, -62, 2.5);
      b.Line(-40, -50, -46, -30, kDark, 2.0);
      return true;
    case ItemShape::kSheep:
      b.GroundShadow(42, 5);
      Legs(b, kDark, {-20, -8, 10, 22}, -26, 7);
      b.Blob({{-38, -36}, {-30, -62}, {-6, -70}, {20, -66}, {38, -50}, {34, -28}, {0, -22}});
      b.Shaded(c);
      b.Ellipse(38, -54, 11, 14);
      b.Shaded(kDark);
      Eye(b, 42, -58, 2);
      return true;
    case ItemShape::kPig:
      b.GroundShadow(40, 5);
      Legs(b, c, {-22, -10, 12, 24}, -24, 9);
      b.Ellipse(0, -40, 36, 22);
      b.Shaded(c);
      b.Circle(34, -46, 15);
      b.Shaded(c);
      b.Ellipse(46, -44, 6, 7);
      b.Shaded(c.Shade(0.85));
      b.Polygon({{26, -58}, {30, -70}, {36, -58}});
      b.Shaded(c);
      Eye(b, 36, -52, 2.2);
      cairo_new_path(cr);
      // The curl covers 288 degrees and starts at its rightmost point, (-35, -44), right at the
      // body's edge, so the tail looks attached.
      cairo_arc(cr, -40, -44, 5, 0, 1.6 * M_PI);
      b.Stroke(c.Shade(0.7), 1.6);
      return true;
    case ItemShape::kChicken:
      b.GroundShadow(30, 4);
      b.Line(-6, 0, -6, -22, kOrange, 2.0);
      b.Line(6, 0, 6, -22, kOrange, 2.0);
      b.Blob({{-34, -44}, {-30, -70}, {-10, -50}, {10, -28}, {26, -40}, {20, -22}, {-20, -20}});
      b.Shaded(c);
      b.Circle(18, -62, 14);
      b.Shaded(c);
      b.Blob({{12, -76}, {16, -86}, {22, -80}, {26, -86}, {28, -74}});
      b.Flat(Rgb::Hex(0xd8403a));
      b.Polygon({{30, -62}, {40, -58}, {30, -54}});
      b.Flat(kOrange);
      Eye(b, 22, -64, 2.2);
      return true;
    case ItemShape::kDuck:
      b.GroundShadow(34, 4);
      b.Blob({{-36, -22}, {-32, -42}, {-10, -40}, {14, -38}, {30, -28}, {20, -10}, {-20, -8}});
      b.Shaded(c);
      b.Circle(20, -54, 14);
      b.Shaded(c);
      b.Ellipse(38, -52, 10, 4);
      b.Shaded(kOrange);
      Eye(b, 24, -58, 2.2);
      // The wing is painted last, over the finished body, in a changed shade of the same colour,
      // so it follows a recolouring.
      b.Blob({{-20, -30}, {-2, -34}, {6, -24}, {-14, -20}});
      b.Flat(c.Shade(0.85));
      return true;
    case ItemShape::kRabbit:
      b.GroundShadow(28, 4);
      b.Ellipse(-6, -26, 24, 22);
      b.Shaded(c);
      b.Circle(-30, -26, 7);
      b.Shaded(kWhite);
      b.Circle(14, -50, 14);
      b.Shaded(c);
      // Both ellipses of an ear share a centre, so the pink one leaves a rim of main colour, 2.8
      // units at the sides and 5 at the ends.
      for (double x : {8.0, 20.0}) {
        b.Ellipse(x, -80, 5, 18);
        b.Shaded(c);
        b.Ellipse(x, -80, 2.2, 13);
        b.Flat(kPink);
      }
      Eye(b, 20, -52, 2.2);
      b.Circle(27, -46, 2);
      b.Flat(kPink);
      return true;
    case ItemShape::kWindmill:
      b.GroundShadow(30, 5);
      b.Polygon({{-22, 0}, {-14, -70}, {14, -70}, {22, 0}});
      b.Shaded(c);
      b.Polygon({{-18, -68}, {0, -86}, {18, -68}});
      b.Shaded(a);
      b.RoundRect(-6, -22, 12, 22, 5);
      b.Shaded(Rgb::Hex(0x8b5a3c));
      for (int i = 0; i < 4; ++i) {
        // Save and restore make each sail start from the same frame; without them the shift to the
        // hub and the rotations would pile up. The angles are 0.4 radians plus 0, 90, 180 and 270
        // degrees.
        cairo_save(cr);
        cairo_translate(cr, 0, -74);
        cairo_rotate(cr, i * M_PI / 2 + 0.4);
        b.Polygon({{-3, 0}, {-6, -46}, {6, -50}, {4, 0}});
        b.Shaded(kWhite);
        cairo_restore(cr);
      }
      b.Circle(0, -74, 4);
      b.Shaded(kDark);
      return true;
    case ItemShape::kSignpost:
      b.GroundShadow(14, 3);
      b.Rect(-4, -80, 8, 80);
      b.Shaded(kBark);
      b.Polygon({{-6, -82}, {32, -82}, {42, -72}, {32, -62}, {-6, -62}});
      b.Shaded(c);
      b.Polygon({{4, -56}, {-30, -56}, {-38, -48}, {-30, -40}, {4, -40}});
      b.Shaded(c.Shade(0.85));
      return true;
    case ItemShape::kWell:
      b.GroundShadow(38, 5);
      b.Rect(-24, -66, 5, 50);
      b.Shaded(kBark);
      b.Rect(19, -66, 5, 50);
      b.Shaded(kBark);
      b.Polygon({{-34, -62}, {0, -88}, {34, -62}});
      b.Shaded(a);
      // The wall hides the feet of the posts, which run down to -16 behind its top at -32. The
      // bucket ends at -33, so it hangs just above the wall.
      b.RoundRect(-32, -32, 64, 32, 6);
      b.Shaded(c);
      for (double x : {-20.0, 0.0, 20.0}) b.Line(x, -30, x, -2, c.Shade(0.7), 1.0);
      b.Line(0, -62, 0, -40, kDark, 1.0);
      b.Rect(-6, -42, 12, 9);
      b.Shaded(Rgb::Hex(0x9a9a9a));
      return true;
    case ItemShape::kApple:
      b.Circle(0, -40, 38);
      b.Shaded(c);
      b.Line(0, -76, 4, -96, kBark, 3.0);
      b.Ellipse(18, -88, 14, 6);
      b.Shaded(Rgb::Hex(0x6aa84f));
      b.Glint(-14, -56, 8);
      return true;
    default:
      return false;
  }
}

}  // namespace glimmer::content
