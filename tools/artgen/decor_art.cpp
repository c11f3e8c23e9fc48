/*
 * Paints the menu lantern, clock and twinkling star with cairo and hands each finished picture to
 * the caller's ArtOutput under a Sprites/UI/Decor name. The lantern and the clock hands come from
 * helpers that return a fresh surface, while the other pictures are built where they are saved.
 * Shapes are laid down back to front, so the order of calls decides what covers what. A shape that
 * is both filled and outlined has its path either preserved or built a second time.
 */
#include "decor_art.h"

#include <cmath>
#include <string>

#include "art_surface.h"
#include "colour.h"
#include "palette.h"
#include "shapes.h"

namespace glimmer::art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A hanging lantern: brass cap and ring, a glass body, a candle; lit it glows warm.
ArtSurface Lantern(bool lit) {
  ArtSurface surface(140, 220);
  cairo_t* cr = surface.Cr();
  const double cx = 70;
  if (lit) {
    // The glow gets its own surface so that the blur softens nothing else, and it is pasted first
    // so that it stays behind the brass. Its circle spans x 8 to 132 on the 140 wide canvas, which
    // leaves 8 pixels on each side for the blur.
    ArtSurface glow(140, 220);
    cairo_arc(glow.Cr(), cx, 128, 62, 0, 2 * kPi);
    shapes::FillRadial(glow.Cr(), cx, 128, 62, Colour::Hex(0xFFD773, 0.85), Colour::Hex(0xFFB347, 0.0));
    glow.Blur(6);
    surface.Paste(glow, 0, 0);
  }
  // Ring and cap.
  cairo_arc(cr, cx, 16, 10, 0, 2 * kPi);
  shapes::InkStroke(cr, 4, palette::kGoldDark);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - 34, 58);
  cairo_line_to(cr, cx, 26);
  cairo_line_to(cr, cx + 34, 58);
  cairo_close_path(cr);
  // The gradient limits repeat the cap's top and bottom, 26 and 58, so they must change together
  // with the points above.
  shapes::FillGold(cr, 26, 58);
  cairo_move_to(cr, cx - 34, 58);
  cairo_line_to(cr, cx, 26);
  cairo_line_to(cr, cx + 34, 58);
  cairo_close_path(cr);
  shapes::InkStroke(cr, 2.5, palette::kInk);
  cairo_new_path(cr);
  // Glass.
  shapes::RoundedRect(cr, cx - 30, 58, 60, 110, 8);
  if (lit) {
    shapes::FillVertical(cr, 58, 168, Colour::Hex(0xFFF1B8, 0.95), Colour::Hex(0xFFC15A, 0.95));
  } else {
    shapes::FillVertical(cr, 58, 168, Colour::Hex(0xB9C7D6, 0.55), Colour::Hex(0x7D8FA3, 0.6));
  }
  shapes::RoundedRect(cr, cx - 30, 58, 60, 110, 8);
  shapes::InkStroke(cr, 3, palette::kInk);
  cairo_new_path(cr);
  // Brass bars.
  for (double x : {cx - 10.0, cx + 10.0}) {
    cairo_move_to(cr, x, 60);
    cairo_line_to(cr, x, 166);
    shapes::InkStroke(cr, 2, palette::kGoldDark.WithAlpha(0.8));
    cairo_new_path(cr);
  }
  // Candle and flame.
  shapes::RoundedRect(cr, cx - 9, 120, 18, 40, 3);
  shapes::SetColour(cr, palette::kCream);
  cairo_fill_preserve(cr);
  shapes::InkStroke(cr, 1.5, palette::kInkSoft);
  cairo_new_path(cr);
  if (lit) {
    shapes::Ellipse(cr, cx, 106, 7, 13);
    shapes::FillRadial(cr, cx, 110, 14, Colour::Hex(0xFFFFFF), Colour::Hex(0xFF9A2E));
  } else {
    cairo_move_to(cr, cx, 120);
    cairo_line_to(cr, cx, 112);
    shapes::InkStroke(cr, 2, palette::kInk);
    cairo_new_path(cr);
  }
  // Base.
  shapes::RoundedRect(cr, cx - 38, 166, 76, 16, 5);
  // The base begins at 166, two pixels above the glass's lower edge (58 + 110 = 168), and so
  // covers that edge.
  shapes::FillGold(cr, 166, 182);
  shapes::RoundedRect(cr, cx - 38, 166, 76, 16, 5);
  shapes::InkStroke(cr, 2.5, palette::kInk);
  cairo_new_path(cr);
  return surface;
}

// A hand pointing to twelve, turning about the picture's centre.
ArtSurface Hand(double length, double width, const Colour& colour) {
  ArtSurface surface(160, 160);
  cairo_t* cr = surface.Cr();
  const double c = 80;
  // The tail starts 10 pixels below the centre and the tip lies length + width above it: the hour
  // hand (34, 9) reaches 43 pixels up, the minute hand (50, 6) 56. Both numbers count when keeping
  // a hand inside the dial's radius of 62.
  cairo_move_to(cr, c - width / 2, c + 10);
  cairo_line_to(cr, c - width / 3, c - length);
  cairo_line_to(cr, c, c - length - width);
  cairo_line_to(cr, c + width / 3, c - length);
  cairo_line_to(cr, c + width / 2, c + 10);
  cairo_close_path(cr);
  shapes::SetColour(cr, colour);
  cairo_fill_preserve(cr);
  shapes::InkStroke(cr, 1.2, palette::kInk);
  cairo_new_path(cr);
  return surface;
}

}  // namespace

void DecorArt::DrawAll(ArtOutput& out) {
  DrawLantern(out);
  DrawClock(out);
  DrawTwinkle(out);
}

void DecorArt::DrawLantern(ArtOutput& out) {
  out.Save(Lantern(true), "Sprites/UI/Decor/lanternOn");
  out.Save(Lantern(false), "Sprites/UI/Decor/lanternOff");
}

void DecorArt::DrawClock(ArtOutput& out) {
  // Face, hands and pin are all 160 by 160 with the pivot at (80, 80), so they line up when
  // stacked without offsets.
  ArtSurface face(160, 160);
  cairo_t* cr = face.Cr();
  const double c = 80;
  cairo_arc(cr, c, c, 74, 0, 2 * kPi);
  shapes::FillGold(cr, 6, 154);
  cairo_arc(cr, c, c, 74, 0, 2 * kPi);
  shapes::InkStroke(cr, 3, palette::kInk);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, 62, 0, 2 * kPi);
  shapes::FillRadial(cr, c - 15, c - 20, 80, palette::kPaperLight, palette::kPaper);
  cairo_arc(cr, c, c, 62, 0, 2 * kPi);
  shapes::InkStroke(cr, 2, palette::kInkSoft);
  cairo_new_path(cr);
  for (int mark = 0; mark < 12; ++mark) {
    // Sine for x and minus cosine for y put mark 0 at the top and run clockwise: mark 3 gives pi /
    // 2, which lies to the right.
    const double a = mark * kPi / 6;
    const double inner = mark % 3 == 0 ? 46 : 52;
    cairo_move_to(cr, c + std::sin(a) * inner, c - std::cos(a) * inner);
    cairo_line_to(cr, c + std::sin(a) * 58, c - std::cos(a) * 58);
    shapes::InkStroke(cr, mark % 3 == 0 ? 4 : 2, palette::kInk);
    cairo_new_path(cr);
  }
  out.Save(face, "Sprites/UI/Decor/clockFace");
  out.Save(Hand(34, 9, palette::kInk), "Sprites/UI/Decor/clockHour");
  out.Save(Hand(50, 6, palette::kInk), "Sprites/UI/Decor/clockMinute");
  out.Save(Hand(54, 2.5, palette::kRed), "Sprites/UI/Decor/clockSecond");
  ArtSurface pin(160, 160);
  cairo_arc(pin.Cr(), c, c, 6, 0, 2 * kPi);
  shapes::FillGold(pin.Cr(), c - 6, c + 6);
  cairo_arc(pin.Cr(), c, c, 6, 0, 2 * kPi);
  shapes::InkStroke(pin.Cr(), 1.5, palette::kInk);
  cairo_new_path(pin.Cr());
  out.Save(pin, "Sprites/UI/Decor/clockPin");
}

void DecorArt::DrawTwinkle(ArtOutput& out) {
  // Eight frames of a star that swells, flares and fades back.
  constexpr int kFrames = 8;
  for (int frame = 0; frame < kFrames; ++frame) {
    // Half a sine wave: 0 at frame 0, 1 at frame 4, 0.38 at frame 7. Frame 8 would be 0 again, so
    // a loop does not show the smallest star twice in a row.
    const double phase = std::sin(frame * kPi / kFrames);
    ArtSurface surface(96, 96);
    cairo_t* cr = surface.Cr();
    ArtSurface glow(96, 96);
    cairo_arc(glow.Cr(), 48, 48, 20 + 18 * phase, 0, 2 * kPi);
    shapes::FillRadial(glow.Cr(), 48, 48, 20 + 18 * phase, Colour::Hex(0xFFF6D0, 0.5 + 0.4 * phase),
                       Colour::Hex(0xFFE08A, 0.0));
    glow.Blur(3);
    surface.Paste(glow, 0, 0);
    shapes::Star(cr, 48, 48, 14 + 26 * phase, 4 + 4 * phase, 4, frame * kPi / 32);
    shapes::SetColour(cr, Colour::Hex(0xFFFBEA, 0.6 + 0.4 * phase));
    cairo_fill(cr);
    out.Save(surface, "Sprites/UI/Decor/twinkle" + std::to_string(frame));
  }
}

}  // namespace glimmer::art
