/*
 * Draws a cut-out figure as separate body part pictures and writes the JSON that joins them again.
 * The table from Parts() drives both halves: DrawPart turns a row into a picture by setting up
 * model space and letting PaintPart choose the drawing by name, while RigJson turns the same rows
 * into pivots and offsets. DrawAll runs the two and repeats the dress for four packages. The
 * shapes of a part share the current path of one Cairo context, so the path has to be empty before
 * the next shape begins.
 */
#include "character_art.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <stdexcept>

#include "palette.h"
#include "shapes.h"

namespace glimmer::art {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Default outline width in model units, which equal pixels because DrawPart flips the y axis but
// does not resize.
constexpr double kLine = 2.6;

// Fills first and strokes second, so the inner half of the line lies on top of the colour. The
// fill preserves the path for the stroke, and the closing new_path makes sure nothing of it leaks
// into the next shape.
void Outlined(cairo_t* cr, const Colour& fill, double width = kLine) {
  shapes::SetColour(cr, fill);
  cairo_fill_preserve(cr);
  shapes::InkStroke(cr, width, palette::kInk);
  cairo_new_path(cr);
}

// Model space has y up; Cairo's arcs still run counter-clockwise on screen after the flip.
void Circle(cairo_t* cr, double x, double y, double r) {
  // Without a fresh sub-path Cairo would draw a line from the current point to the start of the
  // arc. This is what lets petals and dots collect in one path and be filled together.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

// Scatters the pattern without regard to the dress edge; PaintPart clips to the outline before
// calling this, and anything beyond it is cut off there.
void DressPattern(cairo_t* cr, int package, const PackageTheme& theme) {
  switch (package) {
    case 0:  // little flowers
      for (int i = 0; i < 14; ++i) {
        const double x = -60 + 120 * shapes::Hash01(601, i), y = 104 + 100 * shapes::Hash01(602, i);
        // The petal centres sit 72 degrees apart, 3.2 from the middle, which puts neighbours about
        // 3.8 apart. With a radius of 2.4 they overlap into one blossom.
        for (int petal = 0; petal < 5; ++petal) {
          const double a = petal * 2 * kPi / 5;
          Circle(cr, x + 3.2 * std::cos(a), y + 3.2 * std::sin(a), 2.4);
        }
        shapes::SetColour(cr, theme.accent);
        cairo_fill(cr);
        // The petals reach inwards only to 3.2 - 2.4 = 0.8 from the middle, so this disc of 1.6
        // also closes the gap they leave.
        Circle(cr, x, y, 1.6);
        shapes::SetColour(cr, palette::kCream);
        cairo_fill(cr);
      }
      break;
    case 1:  // polka dots
      for (int row = 0; row < 8; ++row) {
        for (int col = -5; col <= 5; ++col) {
          // Odd rows shift by 7, half the column spacing of 14, which staggers the dots.
          Circle(cr, col * 14 + (row % 2) * 7, 108 + row * 14, 3.2);
        }
      }
      shapes::SetColour(cr, theme.accent);
      cairo_fill(cr);
      break;
    case 2:  // sailor stripes
      for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, -80, 112 + i * 9, 160, 4);
      }
      shapes::SetColour(cr, theme.accent);
      cairo_fill(cr);
      break;
    // DrawAll reaches this with package 3, but any number other than 0 to 2 would get the stars
    // too.
    default:  // gold stars
      for (int i = 0; i < 12; ++i) {
        const double x = -58 + 116 * shapes::Hash01(611, i), y = 106 + 100 * shapes::Hash01(612, i);
        shapes::Star(cr, x, y, 5, 2.1, 5, kPi);
      }
      shapes::SetColour(cr, theme.accent);
      cairo_fill(cr);
      break;
  }
}

// Draws one arm segment from a single set of coordinates: side is -1 or 1 and multiplies every x,
// so the two arms are mirror images. Any segment other than "upper" and "lower" gives the hand.
// Neighbouring segments overlap to keep the joints closed when they turn: the upper arm ends at y
// 190 while the lower arm starts at 196, with the elbow pivot at 194 between them.
void Arm(cairo_t* cr, double side, const std::string& segment) {
  const Colour skin = palette::kSkin;
  if (segment == "upper") {
    cairo_move_to(cr, side * 32, 236);
    cairo_curve_to(cr, side * 34, 212, side * 36, 200, side * 37, 190);
    cairo_line_to(cr, side * 49, 190);
    cairo_curve_to(cr, side * 50, 205, side * 50, 220, side * 48, 236);
    cairo_close_path(cr);
    Outlined(cr, skin);
    // Puffed blouse sleeve.
    cairo_move_to(cr, side * 28, 242);
    cairo_curve_to(cr, side * 40, 252, side * 58, 240, side * 54, 222);
    cairo_curve_to(cr, side * 52, 210, side * 38, 208, side * 31, 214);
    cairo_close_path(cr);
    // The sleeve goes on after the bare arm so that it hides the arm's flat top edge at y 236.
    Outlined(cr, palette::kCream);
    cairo_move_to(cr, side * 34, 216);
    cairo_line_to(cr, side * 50, 214);
    shapes::InkStroke(cr, 1.4, palette::kInkSoft);
    cairo_new_path(cr);
  } else if (segment == "lower") {
    cairo_move_to(cr, side * 37, 196);
    cairo_curve_to(cr, side * 37, 180, side * 38, 164, side * 39, 150);
    cairo_line_to(cr, side * 49, 150);
    cairo_curve_to(cr, side * 50, 166, side * 50, 182, side * 49, 196);
    cairo_close_path(cr);
    Outlined(cr, skin);
  } else {
    cairo_move_to(cr, side * 37, 152);
    cairo_curve_to(cr, side * 34, 140, side * 38, 128, side * 44, 128);
    cairo_curve_to(cr, side * 52, 128, side * 55, 140, side * 51, 152);
    cairo_close_path(cr);
    Outlined(cr, skin);
    cairo_move_to(cr, side * 40, 140);
    cairo_curve_to(cr, side * 36, 140, side * 36, 146, side * 39, 148);
    shapes::InkStroke(cr, 1.4, palette::kSkinShade.Shade(0.8));
    cairo_new_path(cr);
  }
}

}  // namespace

// The table is built on the first call and lives until the program ends, so pointers to its rows,
// as RigJson and DrawAll keep them, stay valid. A name must match a branch in PaintPart and is
// also what the parent column refers to. Alternatives in a slot share rectangle and pivot, so
// swapping them does not shift the face, and just one of them starts visible.
const std::vector<CharacterArt::Part>& CharacterArt::Parts() {
  // name, image, parent, picture corner, size, pivot, order, visible, slot
  static const std::vector<Part> parts = {
      {"hairBack", "Character/hairBack", "head", -96, 212, 192, 196, 0, 253, 0, true, ""},
      {"legL", "Character/legL", "torso", -32, 30, 28, 104, -18, 130, 1, true, ""},
      {"legR", "Character/legR", "torso", 4, 30, 28, 104, 18, 130, 2, true, ""},
      {"footL", "Character/footL", "legL", -44, 12, 44, 30, -18, 36, 3, true, ""},
      {"footR", "Character/footR", "legR", 0, 12, 44, 30, 18, 36, 4, true, ""},
      {"torso", "Character/torso", "", -44, 146, 88, 116, 0, 150, 5, true, ""},
      {"dress", "@clothes", "torso", -76, 96, 152, 158, 0, 150, 6, true, ""},
      {"upperArmL", "Character/upperArmL", "torso", -62, 186, 40, 70, -40, 236, 7, true, ""},
      {"lowerArmL", "Character/lowerArmL", "upperArmL", -54, 146, 22, 54, -43, 194, 8, true, ""},
      {"handL", "Character/handL", "lowerArmL", -58, 124, 28, 32, -44, 150, 9, true, ""},
      {"upperArmR", "Character/upperArmR", "torso", 22, 186, 40, 70, 40, 236, 10, true, ""},
      {"lowerArmR", "Character/lowerArmR", "upperArmR", 32, 146, 22, 54, 43, 194, 11, true, ""},
      {"handR", "Character/handR", "lowerArmR", 30, 124, 28, 32, 44, 150, 12, true, ""},
      {"head", "Character/head", "torso", -80, 246, 160, 146, 0, 253, 13, true, ""},
      {"eyesOpen", "Character/eyesOpen", "head", -46, 300, 92, 38, 0, 318, 14, true, "eyes"},
      {"eyesClosed", "Character/eyesClosed", "head", -46, 300, 92, 38, 0, 318, 15, false, "eyes"},
      {"mouthSmile", "Character/mouthSmile", "head", -16, 268, 32, 22, 0, 279, 16, true, "mouth"},
      {"mouthOpen", "Character/mouthOpen", "head", -16, 268, 32, 22, 0, 279, 17, false, "mouth"},
      {"mouthO", "Character/mouthO", "head", -16, 268, 32, 22, 0, 279, 18, false, "mouth"},
      {"hairFront", "Character/hairFront", "head", -84, 322, 168, 94, 0, 330, 19, true, ""},
  };
  return parts;
}

// Paints one part in model-space coordinates, so the context must already carry the transform that
// DrawPart sets. Only the dress reads package, which then has to be a valid index into
// kPackageThemes.
void CharacterArt::PaintPart(cairo_t* cr, const std::string& name, int package) {
  const Colour skin = palette::kSkin;
  if (name == "hairBack") {
    // The disc reaches up to 326 + 80 = 406, and half the outline adds 1.3. The picture ends at
    // 212 + 196 = 408, so a larger disc needs a taller rectangle in Parts().
    Circle(cr, 0, 326, 80);
    Outlined(cr, palette::kHair);
    for (double side : {-1.0, 1.0}) {
      // Pigtails tied with ribbons.
      cairo_move_to(cr, side * 58, 300);
      cairo_curve_to(cr, side * 96, 286, side * 96, 236, side * 78, 216);
      cairo_curve_to(cr, side * 70, 232, side * 62, 262, side * 48, 282);
      cairo_close_path(cr);
      Outlined(cr, palette::kHair);
      cairo_move_to(cr, side * 72, 290);
      cairo_curve_to(cr, side * 84, 270, side * 84, 248, side * 80, 232);
      shapes::InkStroke(cr, 1.6, palette::kHairDark);
      cairo_new_path(cr);
      Circle(cr, side * 64, 298, 9);
      Outlined(cr, palette::kRed);
    }
  } else if (name == "head") {
    // Neck stub, ears, face, blush, nose.
    cairo_rectangle(cr, -10, 246, 20, 16);
    // The neck is painted before the face, whose lower edge at 318 - 64 = 254 then covers the
    // neck's top at 262.
    Outlined(cr, palette::kSkinShade);
    for (double side : {-1.0, 1.0}) {
      // The ears also come before the face: they span 54 to 74 sideways and the face reaches 66,
      // so their inner parts disappear behind it.
      shapes::Ellipse(cr, side * 64, 312, 10, 14);
      Outlined(cr, skin);
    }
    shapes::Ellipse(cr, 0, 318, 66, 64);
    Outlined(cr, skin);
    for (double side : {-1.0, 1.0}) {
      shapes::Ellipse(cr, side * 38, 292, 11, 7);
      shapes::SetColour(cr, Colour::Hex(0xF19A8E, 0.6));
      cairo_fill(cr);
    }
    cairo_move_to(cr, -3, 298);
    cairo_curve_to(cr, 0, 294, 3, 296, 4, 298);
    shapes::InkStroke(cr, 1.8, palette::kSkinShade.Shade(0.75));
    cairo_new_path(cr);
  } else if (name == "hairFront") {
    // The fringe: a cap over the crown with a scalloped edge above the eyes.
    cairo_move_to(cr, -70, 330);
    cairo_curve_to(cr, -78, 392, -30, 414, 0, 414);
    cairo_curve_to(cr, 30, 414, 78, 392, 70, 330);
    cairo_curve_to(cr, 60, 352, 46, 350, 40, 346);
    cairo_curve_to(cr, 34, 356, 20, 360, 10, 352);
    cairo_curve_to(cr, 0, 364, -18, 362, -24, 350);
    cairo_curve_to(cr, -36, 360, -54, 356, -58, 344);
    cairo_curve_to(cr, -62, 340, -66, 336, -70, 330);
    cairo_close_path(cr);
    // The outline below traces the same path, so the gradient fill has to leave that path in
    // place.
    shapes::FillVertical(cr, 320, 414, palette::kHair, palette::kHair.Shade(1.2));
    shapes::InkStroke(cr, kLine, palette::kInk);
    cairo_new_path(cr);
    cairo_move_to(cr, -30, 400);
    cairo_curve_to(cr, -10, 404, 10, 404, 26, 398);
    shapes::InkStroke(cr, 4, palette::kHair.Shade(1.5).WithAlpha(0.7));
    cairo_new_path(cr);
    // A gold star clip.
    shapes::Star(cr, 48, 380, 13, 5.5, 5, kPi);
    // The gradient spans the star exactly: its centre height 380, minus and plus 13.
    shapes::FillGold(cr, 367, 393);
    shapes::InkStroke(cr, 1.8, palette::kInk);
    cairo_new_path(cr);
  } else if (name == "eyesOpen") {
    for (double side : {-1.0, 1.0}) {
      const double x = side * 26, y = 318;
      shapes::Ellipse(cr, x, y, 11, 14);
      Outlined(cr, palette::kWhite, 2);
      Circle(cr, x, y - 1.5, 9);
      shapes::FillRadial(cr, x, y - 4, 10, Colour::Hex(0x8A5A34), Colour::Hex(0x4E2F18));
      cairo_new_path(cr);
      Circle(cr, x, y - 1.5, 4.5);
      shapes::SetColour(cr, palette::kInk.Shade(0.5));
      cairo_fill(cr);
      // These highlights are not multiplied by side, unlike the lashes, so both eyes catch the
      // light at the same spot instead of mirroring each other.
      Circle(cr, x + 3.5, y + 3, 2.8);
      Circle(cr, x - 3, y - 5, 1.4);
      shapes::SetColour(cr, palette::kWhite);
      cairo_fill(cr);
      // Upper lid line with a flick of lashes.
      const double inner = x - side * 12, outer = x + side * 12;
      // Inner and outer follow side: the right eye at x 26 runs from 14 to 38, the left one from
      // -14 to -38, so the lash flick points away from the nose on both.
      cairo_move_to(cr, inner, y + 6);
      cairo_curve_to(cr, x - side * 6, y + 16, x + side * 6, y + 16, outer, y + 7);
      cairo_line_to(cr, x + side * 15, y + 10);
      shapes::InkStroke(cr, 3, palette::kInk);
      cairo_new_path(cr);
      cairo_move_to(cr, x - 9, y + 27);
      cairo_curve_to(cr, x - 4, y + 32, x + 4, y + 32, x + 9, y + 27);
      shapes::InkStroke(cr, 2.4, palette::kHairDark);
      cairo_new_path(cr);
    }
  } else if (name == "eyesClosed") {
    for (double side : {-1.0, 1.0}) {
      const double x = side * 26, y = 316;
      // Happy closed eyes curve upwards.
      cairo_move_to(cr, x - 11, y + 2);
      cairo_curve_to(cr, x - 5, y + 10, x + 5, y + 10, x + 11, y + 2);
      shapes::InkStroke(cr, 3, palette::kInk);
      cairo_new_path(cr);
      cairo_move_to(cr, x - 9, y + 27);
      cairo_curve_to(cr, x - 4, y + 32, x + 4, y + 32, x + 9, y + 27);
      shapes::InkStroke(cr, 2.4, palette::kHairDark);
      cairo_new_path(cr);
    }
  } else if (name == "mouthSmile") {
    cairo_move_to(cr, -10, 282);
    // With y up, control points below the ends make a smile: the ends lie at 282, the controls at
    // 274, and the middle dips to 276.
    cairo_curve_to(cr, -5, 274, 5, 274, 10, 282);
    shapes::InkStroke(cr, 2.6, palette::kInk);
    cairo_new_path(cr);
  } else if (name == "mouthOpen") {
    cairo_move_to(cr, -11, 284);
    cairo_line_to(cr, 11, 284);
    cairo_curve_to(cr, 10, 272, -10, 272, -11, 284);
    cairo_close_path(cr);
    Outlined(cr, Colour::Hex(0x9E3B34), 2.2);
    shapes::Ellipse(cr, 0, 276.5, 5.5, 2.5);
    shapes::SetColour(cr, Colour::Hex(0xF08A80));
    cairo_fill(cr);
  } else if (name == "mouthO") {
    shapes::Ellipse(cr, 0, 279, 5.5, 7);
    Outlined(cr, Colour::Hex(0x9E3B34), 2.2);
  } else if (name == "torso") {
    // Cream blouse: shoulders, body down to the hips, a round collar at the neck.
    cairo_move_to(cr, -34, 150);
    cairo_curve_to(cr, -36, 190, -40, 222, -36, 240);
    cairo_curve_to(cr, -24, 252, 24, 252, 36, 240);
    cairo_curve_to(cr, 40, 222, 36, 190, 34, 150);
    cairo_close_path(cr);
    Outlined(cr, palette::kCream);
    for (double side : {-1.0, 1.0}) {
      cairo_move_to(cr, 0, 248);
      cairo_curve_to(cr, side * 8, 236, side * 20, 236, side * 24, 246);
      cairo_curve_to(cr, side * 18, 252, side * 8, 252, 0, 248);
      cairo_close_path(cr);
      Outlined(cr, palette::kWhite, 1.8);
    }
  } else if (name == "dress") {
    // The index must be within kPackageThemes; DrawAll passes 0 to 3.
    const PackageTheme& theme = kPackageThemes[static_cast<std::size_t>(package)];
    // Pinafore: straps over the shoulders, a fitted bodice and a flared skirt.
    auto outline = [&]() {
      cairo_move_to(cr, -30, 246);
      cairo_line_to(cr, -18, 246);
      cairo_line_to(cr, -16, 226);
      cairo_line_to(cr, 16, 226);
      cairo_line_to(cr, 18, 246);
      cairo_line_to(cr, 30, 246);
      cairo_curve_to(cr, 34, 220, 33, 196, 30, 176);
      cairo_curve_to(cr, 48, 150, 66, 122, 72, 102);
      cairo_curve_to(cr, 30, 94, -30, 94, -72, 102);
      cairo_curve_to(cr, -66, 122, -48, 150, -30, 176);
      cairo_curve_to(cr, -33, 196, -34, 220, -30, 246);
      cairo_close_path(cr);
    };
    // The outline is traced three times, for the fill, the clip and the final ink line, because
    // clipping uses up the path and the pattern replaces it with its own shapes.
    outline();
    shapes::FillVertical(cr, 96, 246, theme.main.Shade(1.1), theme.main.Shade(0.85));
    cairo_new_path(cr);
    // Saved so that the clip can be lifted again; it has to hold for the pattern, the hem and the
    // waist band, which all run past the dress edge.
    cairo_save(cr);
    outline();
    cairo_clip(cr);
    DressPattern(cr, package, theme);
    // Hem trim and waist band.
    cairo_move_to(cr, -80, 106);
    cairo_curve_to(cr, -30, 98, 30, 98, 80, 106);
    // The sides and bottom of the hem shape lie outside the skirt and are clipped away. In the
    // middle its upper edge is at y 100 and the skirt ends at 96, which leaves a band about 4
    // high.
    cairo_line_to(cr, 80, 90);
    cairo_line_to(cr, -80, 90);
    cairo_close_path(cr);
    shapes::SetColour(cr, theme.dark);
    cairo_fill(cr);
    cairo_rectangle(cr, -40, 172, 80, 10);
    shapes::SetColour(cr, theme.dark);
    cairo_fill(cr);
    cairo_restore(cr);
    // Inked after the restore, since the clip would cut off the outer half of the line, and after
    // the trim, which would otherwise cover its inner half.
    outline();
    shapes::InkStroke(cr, kLine, palette::kInk);
    cairo_new_path(cr);
    // Folds in the skirt.
    for (double x : {-34.0, 0.0, 34.0}) {
      // At x 0 the fold is a straight vertical; at 34 it runs from 17 at the waist to 37.4 near
      // the hem, spreading with the flare.
      cairo_move_to(cr, x * 0.5, 172);
      cairo_curve_to(cr, x * 0.7, 150, x * 0.9, 128, x * 1.1, 104);
    }
    shapes::InkStroke(cr, 1.3, theme.dark.WithAlpha(0.7));
    cairo_new_path(cr);
    for (double side : {-1.0, 1.0}) {
      Circle(cr, side * 14, 222, 3.5);
      Outlined(cr, theme.accent, 1.4);
    }
  } else if (name == "upperArmL" || name == "upperArmR") {
    // The last letter of the name gives the sign: L is negative x, the left side of the picture.
    Arm(cr, name.back() == 'L' ? -1 : 1, "upper");
  } else if (name == "lowerArmL" || name == "lowerArmR") {
    Arm(cr, name.back() == 'L' ? -1 : 1, "lower");
  } else if (name == "handL" || name == "handR") {
    Arm(cr, name.back() == 'L' ? -1 : 1, "hand");
  } else if (name == "legL" || name == "legR") {
    const double x = name.back() == 'L' ? -18 : 18;
    // The bare leg runs from 84 to 132. The sock, painted next, hides its lower edge, and in the
    // bind pose the dress, later in the draw order, hides its top.
    cairo_rectangle(cr, x - 9, 84, 18, 48);
    Outlined(cr, skin);
    // White knee sock with a coloured band.
    cairo_move_to(cr, x - 10, 34);
    cairo_line_to(cr, x - 10, 88);
    cairo_curve_to(cr, x - 4, 91, x + 4, 91, x + 10, 88);
    cairo_line_to(cr, x + 10, 34);
    cairo_close_path(cr);
    Outlined(cr, palette::kCream);
    cairo_rectangle(cr, x - 10, 80, 20, 5);
    shapes::SetColour(cr, palette::kRed);
    cairo_fill(cr);
  } else if (name == "footL" || name == "footR") {
    const double side = name.back() == 'L' ? -1 : 1;
    const double x = side * 18;
    // Multiplying by side turns both toes outwards. The shoe rises to y 40 and comes later in the
    // draw order than the leg, so it covers the sock's lower edge at 34.
    cairo_move_to(cr, x - side * 10, 40);
    cairo_curve_to(cr, x - side * 13, 24, x - side * 8, 14, x + side * 6, 14);
    cairo_curve_to(cr, x + side * 22, 14, x + side * 24, 26, x + side * 12, 32);
    cairo_curve_to(cr, x + side * 8, 36, x + side * 8, 40, x + side * 8, 40);
    cairo_close_path(cr);
    shapes::FillVertical(cr, 14, 40, palette::kWood.Shade(1.1), palette::kWoodDark);
    shapes::InkStroke(cr, kLine, palette::kInk);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 9, 34);
    cairo_line_to(cr, x + 9, 34);
    shapes::InkStroke(cr, 2.5, palette::kWoodDark.Shade(0.7));
    cairo_new_path(cr);
    shapes::Ellipse(cr, x + side * 4, 20, 6, 2.2);
    shapes::SetColour(cr, palette::kWhite.WithAlpha(0.35));
    cairo_fill(cr);
  } else {
    // A table row without a drawing stops the run here instead of producing a blank picture.
    throw std::invalid_argument("no drawing for character part " + name);
  }
}

// Creates a picture of the part's size and paints it with one model unit per pixel. For the torso,
// model point (0, 150) lands at x 0 + 44 = 44 and y 146 + 116 - 150 = 112 from the top, which is 4
// above the lower edge, the same pivot RigJson reports. Whatever PaintPart draws outside the
// rectangle is lost.
ArtSurface CharacterArt::DrawPart(const Part& part, int package) {
  ArtSurface picture(part.width, part.height);
  cairo_t* cr = picture.Cr();
  // Model space (y up) onto the picture (y down).
  cairo_translate(cr, -part.x0, part.y0 + part.height);
  // Cairo applies the latest transform to coordinates first, so y is negated before the shift.
  // Swapping the two calls would flip the offset as well.
  cairo_scale(cr, 1, -1);
  PaintPart(cr, part.name, package);
  return picture;
}

// Converts the table's absolute joints into the relative ones the rig uses. The ordered JSON type
// keeps keys in the order they are set here, so the text stays in a readable, steady order.
std::string CharacterArt::RigJson() {
  nlohmann::ordered_json rig;
  rig["name"] = "guide";
  rig["space"] = "pixels; y up; pivots in the part's picture from its lower-left corner; "
                 "positions of a part's pivot relative to its parent's pivot";
  rig["clothes"] = "@clothes is Sprites/CharacterClothes/<package name>/Girl";
  nlohmann::ordered_json parts = nlohmann::ordered_json::array();
  std::map<std::string, const Part*> byName;
  // Indexed in a pass of its own because a child may precede its parent: hairBack is the first
  // row, while its parent, head, comes much later.
  for (const Part& part : Parts()) byName[part.name] = &part;
  for (const Part& part : Parts()) {
    nlohmann::ordered_json entry;
    entry["name"] = part.name;
    entry["image"] = part.image;
    entry["parent"] = part.parent.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(part.parent);
    entry["size"] = {part.width, part.height};
    // Measured from the picture's lower-left corner: upperArmL gives -40 + 62 = 22 and 236 - 186 =
    // 50.
    entry["pivot"] = {part.pivotX - part.x0, part.pivotY - part.y0};
    double px = part.pivotX, py = part.pivotY;
    if (!part.parent.empty()) {
      // A parent name that is not in the table makes at() throw std::out_of_range.
      const Part* parent = byName.at(part.parent);
      px -= parent->pivotX;
      py -= parent->pivotY;
    }
    // For lowerArmL this is (-43 + 40, 194 - 236) = (-3, -42) from the shoulder. The root has
    // nothing subtracted and keeps its model-space pivot, (0, 150) for the torso.
    entry["position"] = {px, py};
    entry["order"] = part.order;
    entry["visible"] = part.visible;
    // Parts without a slot get no "slot" key at all, rather than an empty one.
    if (!part.slot.empty()) entry["slot"] = part.slot;
    parts.push_back(entry);
  }
  rig["parts"] = parts;
  return rig.dump(2) + "\n";
}

// Saves the shared parts first, then the dress in each package's colours, then the rig.
void CharacterArt::DrawAll(ArtOutput& out) {
  for (const Part& part : Parts()) {
    // "@clothes" stands for a picture that depends on the package and is not a path to save under,
    // so the dress waits for the loop below.
    if (part.image == "@clothes") continue;
    // Package 0 is only a filler, since no part drawn here looks at it.
    out.Save(DrawPart(part, 0), part.image);
  }
  // The loop below dereferences this, so the table must keep a row named "dress".
  const Part* dress = nullptr;
  for (const Part& part : Parts()) {
    if (part.name == "dress") dress = &part;
  }
  // The count has to stay in step with kPackageThemes and with the cases in DressPattern.
  for (int p = 0; p < 4; ++p) {
    const std::string name(kPackageThemes[static_cast<std::size_t>(p)].name);
    ArtSurface clothes = DrawPart(*dress, p);
    // Both spellings of the path are in use, so the dress is written under each.
    out.Save(clothes, "Sprites/CharacterClothes/" + name + "/Girl");
    out.Save(clothes, "Sprites/CharacterClothes/" + name + "Girl");
  }
  out.SaveText("Character/rig.json", RigJson());
}

}  // namespace glimmer::art
