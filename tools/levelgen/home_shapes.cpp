// Objects at home and in town: furniture, toys, pets, shops and streets.

#include <cmath>

#include "item_painter.h"

namespace glimmer::content {
namespace {

// Colours that stay the same whatever the item's colour and accent are. Changing one here affects
// this file alone.
const Rgb kWood = Rgb::Hex(0xa8703f);
const Rgb kWhite = Rgb::Hex(0xfaf6ee);
const Rgb kDark = Rgb::Hex(0x3a2a22);
const Rgb kYellow = Rgb::Hex(0xf6c945);
const Rgb kGlass = Rgb::Hex(0xcfe8f0);
const Rgb kGreen = Rgb::Hex(0x5e9e4a);
const Rgb kPink = Rgb::Hex(0xf2a7a0);

// Unlike the eye in faraway_shapes.cpp, this is a dark disc with a white highlight to the upper
// left. The highlight reaches about 0.81 r from the centre, so it stays within the disc.
void Eye(StorybookBrush& b, double x, double y, double r) {
  b.Circle(x, y, r);
  b.Flat(kDark);
  b.Circle(x - r * 0.3, y - r * 0.35, r * 0.35);
  b.Flat(kWhite);
}

// Takes the y of the surface the book rests on and builds upwards from it, so books can be stood
// on a shelf or piled up by passing the last top as the next bottom. The pale line lies at 80% of
// the height, at y = -12.8 for a book 16 high on the ground, and stops 1 short of either side.
void Book(StorybookBrush& b, double x, double bottom, double w, double h, const Rgb& colour) {
  b.Rect(x, bottom - h, w, h);
  b.Shaded(colour);
  b.Line(x + 1, bottom - h * 0.8, x + w - 1, bottom - h * 0.8, colour.Shade(1.4), 1.0);
}

}  // namespace

// Works on the same terms as PaintFaraway: true once painted, false with nothing drawn for a shape
// not listed, ground at y = 0 and parts laid from back to front. item.detail is read for the wall
// clock, bookshelf, shop house and cup; the other shapes look the same with or without it.
bool ItemPainter::PaintHome(StorybookBrush& b, const SceneItem& item) {
  const Rgb& c = item.colour;
  const Rgb& a = item.accent;
  cairo_t* cr = b.Context();
  switch (item.shape) {
    case ItemShape::kSofa:
      b.GroundShadow(80, 6);
      b.RoundRect(-70, -80, 140, 50, 14);
      b.Shaded(c);
      b.RoundRect(-76, -50, 152, 40, 10);
      b.Shaded(c.Shade(0.92));
      // x is the left edge of an armrest 16 wide, so -84 and 68 are mirror images, covering -84 to
      // -68 and 68 to 84.
      for (double x : {-84.0, 68.0}) {
        b.RoundRect(x, -62, 16, 56, 8);
        b.Shaded(c.Shade(0.85));
      }
      for (double x : {-50.0, 6.0}) {
        b.RoundRect(x, -70, 44, 26, 10);
        b.Shaded(a);
      }
      // The feet fill the gap between the seat's lower edge at y = -10 and the ground.
      b.Rect(-70, -10, 8, 10);
      b.Shaded(kWood);
      b.Rect(62, -10, 8, 10);
      b.Shaded(kWood);
      return true;
    case ItemShape::kArmchair:
      b.GroundShadow(46, 5);
      b.RoundRect(-38, -96, 76, 60, 16);
      b.Shaded(c);
      b.RoundRect(-44, -44, 88, 34, 10);
      b.Shaded(c.Shade(0.9));
      // As with the sofa, these are left edges: -52 and 36 with a width of 16 come out
      // symmetrical.
      for (double x : {-52.0, 36.0}) {
        b.RoundRect(x, -62, 16, 54, 8);
        b.Shaded(c.Shade(0.82));
      }
      b.RoundRect(-18, -84, 36, 30, 10);
      b.Shaded(a);
      b.Rect(-40, -10, 7, 10);
      b.Shaded(kWood);
      b.Rect(33, -10, 7, 10);
      b.Shaded(kWood);
      return true;
    case ItemShape::kTable:
      b.GroundShadow(56, 5);
      for (double x : {-44.0, 36.0}) {
        b.Rect(x, -52, 8, 52);
        b.Shaded(kWood.Shade(0.9));
      }
      b.RoundRect(-58, -62, 116, 12, 4);
      b.Shaded(kWood);
      // The cloth goes over the finished top and hangs to y = -40, below the wood's edge at -50,
      // narrowing on the way.
      b.Polygon({{-50, -60}, {50, -60}, {40, -40}, {-40, -40}});
      b.Shaded(c);
      return true;
    case ItemShape::kChair:
      b.GroundShadow(26, 4);
      b.Rect(-22, -50, 6, 50);
      b.Shaded(kWood);
      b.Rect(16, -50, 6, 50);
      b.Shaded(kWood);
      b.Rect(-24, -100, 7, 56);
      b.Shaded(kWood);
      b.RoundRect(-24, -98, 20, 40, 4);
      b.Shaded(c);
      // The seat is painted last, to hide the tops of the legs and the lower end of the backrest.
      b.RoundRect(-26, -54, 54, 10, 4);
      b.Shaded(c);
      return true;
    case ItemShape::kFloorLamp:
      b.GroundShadow(22, 4);
      b.Ellipse(0, -4, 18, 5);
      b.Shaded(kDark);
      // The pole ends at y = -80, inside the shade that is painted over it.
      b.Line(0, -4, 0, -80, kDark, 2.4);
      b.Polygon({{-22, -74}, {-12, -104}, {16, -104}, {26, -74}});
      b.Shaded(c);
      // The shade is centred on x = 2, not on the pole, and the glow has to share that centre.
      b.Ellipse(2, -74, 18, 4);
      b.Flat(kYellow, 0.8);
      return true;
    case ItemShape::kFrame:
      b.Rect(-44, -100, 88, 70);
      b.Shaded(c);
      b.Rect(-36, -92, 72, 54);
      b.Flat(Rgb::Hex(0xbfe3f0));
      b.Polygon({{-36, -38}, {-36, -56}, {-14, -72}, {6, -54}, {20, -64}, {36, -50}, {36, -38}});
      b.Flat(a);
      b.Circle(18, -80, 6);
      b.Flat(kYellow);
      // The opening is traced again after the landscape, whose fill runs right up to the edges and
      // would cover a line drawn earlier.
      b.Rect(-36, -92, 72, 54);
      b.Stroke(c.Shade(0.6), 1.0);
      return true;
    case ItemShape::kWallClock:
      b.Circle(0, -50, 46);
      b.Shaded(c);
      b.Circle(0, -50, 38);
      b.Outlined(kWhite);
      for (int i = 0; i < 12; ++i) {
        const double angle = i * M_PI / 6;
        // Twelve ticks 30 degrees apart run from radius 32 to 36, within the dial's 38.
        b.Line(std::cos(angle) * 32, -50 + std::sin(angle) * 32, std::cos(angle) * 36,
               -50 + std::sin(angle) * 36, kDark, 1.2);
      }
      // The detail shows another time.
      if (item.detail) {
        // Both hands differ from the other branch, and all four tips lie within 32 of the centre,
        // clear of the ticks.
        b.Line(0, -50, -24, -62, kDark, 3.0);
        b.Line(0, -50, 0, -22, a, 3.0);
      } else {
        b.Line(0, -50, 0, -76, kDark, 3.0);
        b.Line(0, -50, 18, -42, a, 3.0);
      }
      return true;
    // The braces are needed because books is initialised inside this case; without them the later
    // case labels would jump past it, which C++ does not allow.
    case ItemShape::kBookshelf: {
      b.GroundShadow(52, 5);
      b.Rect(-48, -100, 96, 100);
      b.Shaded(c);
      const Rgb books[] = {Rgb::Hex(0xc8553d), Rgb::Hex(0x3f7cac), Rgb::Hex(0xf2a541),
                           Rgb::Hex(0x5e9e4a), Rgb::Hex(0x8e5ea2), a};
      for (int shelf = 0; shelf < 3; ++shelf) {
        // Shelf 0 is the lowest: the floors lie at y = -8, -39 and -70. A compartment is 27 high,
        // so 4 of the 31 remain as board between two of them.
        const double bottom = -8 - shelf * 31.0;
        b.Rect(-42, bottom - 27, 84, 27);
        b.Flat(c.Shade(0.6));
        double x = -40;
        // Widths, heights and colours all come from k, with no random draw, so the same item gives
        // the same books every time. A different variant starts the sequence elsewhere. It must
        // not be negative, as k % 6 is used as an index.
        int k = shelf * 2 + item.variant;
        // The detail leaves half the top shelf empty.
        const double end = item.detail && shelf == 2 ? -4 : 30;
        // The test looks at where a book starts. One that starts just before 30 and has the
        // greatest width, 10, ends before 40, inside the compartment's edge at 42. With the detail
        // set, the top shelf keeps the same first books and merely stops earlier.
        while (x < end) {
          // Widths run from 7 to 10 and heights from 18 to 25, below the 27 of the compartment.
          // With k = 0 the book is 7 by 18 at x = -40; the next, k = 1, is 8 by 25 at x = -32.
          const double w = 7 + (k * 5 % 4);
          Book(b, x, bottom, w, 18 + (k * 7 % 8), books[k % 6]);
          x += w + 1;
          ++k;
        }
      }
      return true;
    }
    case ItemShape::kPottedPlant:
      b.GroundShadow(26, 4);
      for (int i = 0; i < 7; ++i) {
        // Leaf 3 points straight up and the others fan out in steps of 0.38 radians, about 65
        // degrees to either side at the ends. The pot painted afterwards hides the lower tips.
        const double angle = -M_PI / 2 + (i - 3) * 0.38;
        b.Ellipse(std::cos(angle) * 28, -46 + std::sin(angle) * 34, 9, 20);
        b.Shaded(a);
      }
      b.Polygon({{-24, -44}, {24, -44}, {18, 0}, {-18, 0}});
      b.Shaded(c);
      b.Rect(-26, -48, 52, 8);
      b.Shaded(c.Shade(0.9));
      return true;
    case ItemShape::kBed:
      b.GroundShadow(80, 5);
      b.RoundRect(-80, -96, 18, 96, 6);
      b.Shaded(kWood);
      b.RoundRect(-70, -44, 150, 32, 6);
      b.Shaded(kWood);
      b.RoundRect(-64, -60, 40, 20, 8);
      b.Shaded(kWhite);
      // The blanket starts at x = -34 and so covers the last 10 units of the pillow, which ends at
      // -24.
      b.RoundRect(-34, -62, 112, 34, 8);
      b.Shaded(c);
      for (double x : {-14.0, 14.0, 42.0}) {
        b.Circle(x, -46, 4);
        b.Flat(a);
      }
      return true;
    case ItemShape::kTeddy:
      b.GroundShadow(26, 4);
      b.Ellipse(0, -30, 24, 28);
      b.Shaded(c);
      b.Ellipse(0, -26, 13, 15);
      b.Flat(c.Shade(1.3));
      // One loop places a foot and an ear on either side, the ears slightly closer in at 18. They
      // must precede the head, which covers part of them.
      for (double x : {-20.0, 20.0}) {
        b.Circle(x, -8, 9);
        b.Shaded(c);
        b.Circle(x * 0.9, -86, 8);
        b.Shaded(c);
      }
      b.Circle(0, -70, 20);
      b.Shaded(c);
      b.Ellipse(0, -63, 8, 6);
      b.Flat(c.Shade(1.3));
      Eye(b, -7, -74, 2.4);
      Eye(b, 7, -74, 2.4);
      b.Circle(0, -65, 2.4);
      b.Flat(kDark);
      // The outline passes through (0, -46) twice, which pinches it into the two triangles of a
      // bow.
      b.Polygon({{-10, -50}, {0, -46}, {10, -50}, {10, -42}, {0, -46}, {-10, -42}});
      b.Flat(a);
      return true;
    case ItemShape::kTeapot:
      b.GroundShadow(34, 4);
      cairo_new_path(cr);
      // The spout begins inside the body's outline, and the body painted next hides its root.
      cairo_move_to(cr, 28, -38);
      cairo_curve_to(cr, 44, -40, 44, -64, 58, -70);
      b.Stroke(c.Shade(0.8), 2.5);
      b.Ellipse(0, -34, 34, 30);
      b.Shaded(c);
      cairo_new_path(cr);
      cairo_arc(cr, -36, -36, 12, M_PI / 2, 3 * M_PI / 2);
      b.Stroke(c.Shade(0.8), 2.5);
      b.Ellipse(0, -64, 16, 5);
      b.Shaded(c.Shade(0.9));
      b.Circle(0, -72, 5);
      b.Shaded(a);
      b.Ellipse(0, -34, 26, 6);
      b.Flat(a, 0.8);
      return true;
    case ItemShape::kVase:
      // The stems start at y = -44, below the rim at -52, so the vase painted after them seems to
      // hold them.
      for (int i = 0; i < 3; ++i) {
        const double x = (i - 1) * 16.0;
        b.Line(0, -44, x, -84, kGreen, 1.6);
        b.Circle(x, -88, 9);
        b.Shaded(i == 1 ? kYellow : a);
      }
      b.Blob({{-10, -52}, {10, -52}, {22, -22}, {14, 0}, {-14, 0}, {-22, -22}});
      b.Shaded(c);
      return true;
    case ItemShape::kCupboard:
      b.GroundShadow(48, 5);
      b.Rect(-44, -100, 88, 96);
      b.Shaded(c);
      b.Rect(-38, -94, 36, 84);
      b.Shaded(c.Shade(1.05));
      b.Rect(2, -94, 36, 84);
      b.Shaded(c.Shade(1.05));
      b.Circle(-8, -52, 3);
      b.Shaded(a);
      b.Circle(8, -52, 3);
      b.Shaded(a);
      // The top board comes last and reaches 2 beyond the cabinet on both sides.
      b.Rect(-46, -104, 92, 6);
      b.Shaded(c.Shade(0.8));
      return true;
    case ItemShape::kBall:
      b.GroundShadow(34, 4);
      b.Circle(0, -36, 36);
      b.Shaded(c);
      // The stripe is as tall as the ball and touches its edge at top and bottom, so the outline
      // is stroked again afterwards to stay unbroken.
      b.Ellipse(0, -36, 12, 36);
      b.Flat(a);
      b.Circle(0, -36, 36);
      b.Stroke(StorybookBrush::OutlineOf(c), 1.3);
      b.Glint(-14, -54, 8);
      return true;
    case ItemShape::kBlackboard:
      b.Rect(-60, -100, 120, 76);
      b.Shaded(kWood);
      b.Rect(-54, -94, 108, 64);
      b.Flat(c);
      cairo_new_path(cr);
      cairo_move_to(cr, -40, -70);
      cairo_line_to(cr, -28, -82);
      cairo_line_to(cr, -28, -56);
      // A second move_to starts a separate subpath, so one stroke draws both figures without a
      // line between them.
      cairo_move_to(cr, -12, -76);
      cairo_curve_to(cr, -6, -88, 10, -80, -10, -58);
      cairo_line_to(cr, 6, -58);
      b.Stroke(kWhite, 1.4, 0.9);
      b.Circle(30, -68, 10);
      b.Stroke(a, 1.4);
      b.Rect(-30, -28, 60, 4);
      b.Shaded(kWood);
      return true;
    case ItemShape::kDesk:
      b.GroundShadow(60, 5);
      b.Rect(-56, -58, 112, 10);
      b.Shaded(c);
      b.Rect(-52, -48, 8, 48);
      b.Shaded(c.Shade(0.85));
      b.Rect(14, -48, 38, 48);
      b.Shaded(c.Shade(0.92));
      b.Rect(18, -42, 30, 16);
      b.Shaded(c);
      b.Circle(33, -34, 2);
      b.Flat(kDark);
      Book(b, -40, -58, 16, 8, a);
      // The bottom of this book, -66, is the top of the one below, which is 8 high and lies on the
      // desk at -58.
      Book(b, -38, -66, 14, 8, a.Shade(0.8));
      return true;
    case ItemShape::kGlobe:
      b.GroundShadow(24, 4);
      b.Polygon({{-18, 0}, {18, 0}, {6, -12}, {-6, -12}});
      b.Shaded(kWood);
      b.Line(0, -12, 0, -24, kDark, 2.0);
      b.Circle(0, -56, 32);
      b.Shaded(c);
      b.Blob({{-20, -70}, {-4, -80}, {6, -64}, {-8, -50}, {-22, -56}});
      b.Flat(a);
      b.Blob({{10, -48}, {22, -52}, {24, -38}, {12, -34}});
      b.Flat(a);
      cairo_new_path(cr);
      // The bracket keeps 6 units clear of the sphere's radius of 32. It runs from the lower left,
      // round the left side, to the upper right.
      cairo_arc(cr, 0, -56, 38, 2.2, 5.4);
      b.Stroke(Rgb::Hex(0xc9a23a), 2.2);
      return true;
    case ItemShape::kStall: {
      b.GroundShadow(64, 5);
      b.Rect(-56, -92, 6, 92);
      b.Shaded(kWood);
      b.Rect(50, -92, 6, 92);
      b.Shaded(kWood);
      b.Rect(-60, -44, 120, 44);
      b.Shaded(kWood);
      for (int i = 0; i < 6; ++i) {
        b.Circle(-44 + i * 17.0, -50, 8);
        b.Shaded(i % 2 == 0 ? a : kYellow);
      }
      for (int i = 0; i < 6; ++i) {
        // Six strips of 22 cover x = -66 to 66, and so overhang the posts, whose tops they hide.
        const double x = -66 + i * 22.0;
        cairo_new_path(cr);
        cairo_move_to(cr, x, -104);
        cairo_line_to(cr, x + 22, -104);
        cairo_line_to(cr, x + 22, -84);
        // The arc starts at the right-hand corner, where the line above ended, and swings through
        // the lower half to the left, giving a rounded scallop down to y = -73. close_path then
        // adds the left side.
        cairo_arc(cr, x + 11, -84, 11, 0, M_PI);
        cairo_close_path(cr);
        b.Shaded(i % 2 == 0 ? c : kWhite);
      }
      return true;
    }
    case ItemShape::kStreetLamp:
      b.GroundShadow(14, 3);
      b.Rect(-4, -86, 8, 86);
      b.Shaded(c);
      cairo_new_path(cr);
      cairo_move_to(cr, 0, -84);
      cairo_curve_to(cr, 0, -100, 20, -100, 22, -90);
      b.Stroke(c, 3.0);
      // The lamp head is centred on x = 22, where the curved arm ends.
      b.Polygon({{12, -90}, {32, -90}, {28, -80}, {16, -80}});
      b.Shaded(c);
      b.Ellipse(22, -78, 6, 3);
      b.Flat(kYellow);
      return true;
    case ItemShape::kCar:
      b.GroundShadow(62, 5);
      b.Polygon({{-60, -14}, {-60, -38}, {-36, -40}, {-18, -62}, {24, -62}, {40, -40}, {60, -36},
                 {60, -14}});
      b.Shaded(c);
      b.Polygon({{-14, -58}, {-4, -58}, {-4, -40}, {-28, -40}});
      b.Outlined(kGlass);
      b.Polygon({{2, -58}, {20, -58}, {32, -40}, {2, -40}});
      b.Outlined(kGlass);
      // The wheels follow the bodywork because they overlap its lower edge at y = -14, which is
      // also the height of their centres.
      for (double x : {-36.0, 36.0}) {
        b.Circle(x, -14, 13);
        b.Shaded(kDark);
        b.Circle(x, -14, 5);
        b.Flat(Rgb::Hex(0xbbbbbb));
      }
      b.Rect(54, -34, 6, 6);
      b.Flat(kYellow);
      return true;
    case ItemShape::kShopHouse:
      b.Rect(-40, -100, 80, 100);
      b.Shaded(c);
      for (double x : {-28.0, 6.0}) {
        b.Rect(x, -90, 22, 20);
        b.Outlined(Rgb::Hex(0xfff1b8));
        // x + 11 is the middle of a window 22 wide.
        b.Line(x + 11, -90, x + 11, -70, kWhite, 1.0);
      }
      b.Rect(-32, -38, 40, 30);
      b.Outlined(kGlass);
      b.RoundRect(14, -40, 18, 40, 4);
      b.Shaded(kWood);
      for (int i = 0; i < 5; ++i) {
        // Five stripes with a step of 16.8 span the 84 units from -42 to 42, in line with the roof
        // board. Their lower edges are narrower, which leaves small notches.
        b.Polygon({{-42 + i * 16.8, -56}, {-25.2 + i * 16.8, -56}, {-27 + i * 16.8, -44},
                   {-40 + i * 16.8, -44}});
        // The detail swaps the two stripe colours, as on the tent: stripe 0 is in the accent
        // without it and white with it.
        b.Shaded((i % 2 == 0) != item.detail ? a : kWhite);
      }
      b.Rect(-42, -104, 84, 6);
      b.Shaded(c.Shade(0.8));
      return true;
    case ItemShape::kCat:
      b.GroundShadow(28, 4);
      cairo_new_path(cr);
      // The tail starts within the body's outline, so the body painted next hides the join.
      cairo_move_to(cr, -22, -10);
      cairo_curve_to(cr, -44, -14, -44, -50, -30, -58);
      b.Stroke(c.Shade(0.9), 5.0);
      b.Ellipse(-4, -26, 22, 26);
      b.Shaded(c);
      b.Circle(4, -64, 18);
      b.Shaded(c);
      b.Polygon({{-12, -72}, {-10, -92}, {2, -80}});
      b.Shaded(c);
      b.Polygon({{8, -80}, {20, -92}, {20, -72}});
      b.Shaded(c);
      Eye(b, -2, -66, 2.6);
      Eye(b, 12, -66, 2.6);
      b.Polygon({{4, -60}, {8, -60}, {6, -57}});
      b.Flat(kPink);
      b.Ellipse(-4, -18, 12, 14);
      b.Flat(a, 0.8);
      return true;
    case ItemShape::kDog:
      b.GroundShadow(36, 4);
      // The legs come first, and the body, whose underside is at y = -20, covers their tops at
      // -26. Eye, snout and nose are placed for a side view facing right.
      for (double x : {-22.0, -10.0, 12.0, 24.0}) {
        b.RoundRect(x - 4, -26, 8, 26, 3);
        b.Shaded(c);
      }
      b.Line(-34, -40, -46, -58, c.Shade(0.85), 4.0);
      b.Ellipse(0, -36, 34, 16);
      b.Shaded(c);
      b.Circle(32, -56, 15);
      b.Shaded(c);
      b.Ellipse(46, -52, 9, 7);
      b.Shaded(c.Shade(1.1));
      b.Ellipse(24, -54, 7, 14);
      b.Shaded(a);
      Eye(b, 34, -60, 2.4);
      b.Circle(54, -53, 3);
      b.Flat(kDark);
      return true;
    case ItemShape::kCup:
      b.GroundShadow(26, 3);
      cairo_new_path(cr);
      cairo_arc(cr, 26, -34, 12, -M_PI / 2, M_PI / 2);
      b.Stroke(c.Shade(0.8), 3.0);
      b.Polygon({{-26, -64}, {26, -64}, {22, 0}, {-22, 0}});
      b.Shaded(c);
      b.Ellipse(0, -64, 26, 6);
      b.Shaded(Rgb::Hex(0x7a4a2a));
      if (item.detail) {
        // The band's corners stay just inside the tapering sides: 24 against about 24.75 at its
        // top edge.
        b.Polygon({{-24, -44}, {24, -44}, {23, -28}, {-23, -28}});  // a band instead of a dot
      } else {
        b.Circle(0, -34, 10);
      }
      // Both branches merely leave a path, and this one call fills whichever was built.
      b.Flat(a);
      return true;
    case ItemShape::kCake:
      b.GroundShadow(40, 4);
      b.Ellipse(0, -4, 42, 8);
      b.Shaded(kWhite);
      b.Rect(-34, -50, 68, 44);
      b.Shaded(c);
      b.Ellipse(0, -50, 34, 8);
      b.Shaded(Rgb::Hex(0xfff4e0));
      for (int i = 0; i < 5; ++i) {
        b.Circle(-24 + i * 12.0, -30, 3.5);
        b.Flat(a);
      }
      // The candle's foot at y = -54 lies within the icing, so it has to be painted after it.
      b.Rect(-2, -74, 4, 20);
      b.Shaded(kWhite);
      b.Ellipse(0, -80, 3, 6);
      b.Flat(kYellow);
      return true;
    case ItemShape::kWindowPane:
      b.Rect(-44, -100, 88, 92);
      b.Shaded(kWhite);
      b.Rect(-36, -92, 72, 76);
      b.Flat(Rgb::Hex(0xa9dcf0));
      b.Ellipse(10, -40, 30, 12);
      b.Flat(kGreen.Shade(1.2));
      b.Line(0, -92, 0, -16, kWhite, 3.0);
      b.Line(-36, -54, 36, -54, kWhite, 3.0);
      for (double side : {-1.0, 1.0}) {
        // Multiplying by side mirrors one set of points for the two curtains. They come after the
        // frame and hide its outer edges; item.colour appears nowhere else in this shape.
        b.Polygon({{side * 48, -104}, {side * 30, -104}, {side * 38, -60}, {side * 48, -8}});
        b.Shaded(c);
      }
      b.Rect(-52, -108, 104, 6);
      b.Shaded(kWood);
      return true;
    case ItemShape::kBookStack:
      Book(b, -30, 0, 60, 16, c);
      // A book's bottom is the sum of the heights below it, 16 and then 16 + 14 = 30. Changing one
      // height means moving everything above it.
      Book(b, -26, -16, 56, 14, a);
      Book(b, -32, -30, 58, 16, c.Shade(0.8));
      b.Polygon({{-20, -46}, {20, -46}, {24, -62}, {-16, -62}});
      b.Shaded(a.Shade(1.2));
      return true;
    case ItemShape::kPendantLamp:
      // Hangs from y = -100 and so has no ground shadow; the shade covers the cord's lower end.
      b.Line(0, -100, 0, -56, kDark, 1.4);
      b.Polygon({{-30, -30}, {-14, -58}, {14, -58}, {30, -30}});
      b.Shaded(c);
      b.Ellipse(0, -28, 10, 5);
      b.Flat(kYellow);
      return true;
    default:
      return false;
  }
}

}  // namespace glimmer::content
