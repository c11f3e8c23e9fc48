/*
 * Paints a looping animation one frame at a time, each on a fresh opaque surface, so no pixels
 * carry over between frames. The loop turns the frame number into a phase from 0 up to, but not
 * including, 1 and a lid opening from 0 to 1, and the helpers take their movement from these two
 * values alone. They share one Cairo context and paint from back to front: sky, chest, coins,
 * banner. Each frame is saved under its number, and a text description follows once the loop is
 * done.
 */
#include "video_art.h"

#include <cmath>
#include <string>

#include "palette.h"
#include "shapes.h"
#include "ui_kit.h"

namespace glimmer::art {

namespace {
constexpr double kPi = 3.14159265358979323846;

void DrawSky(cairo_t* cr, double phase) {
  cairo_rectangle(cr, 0, 0, VideoArt::kWidth, VideoArt::kHeight);
  shapes::FillVertical(cr, 0, VideoArt::kHeight, Colour::Hex(0x1B2350), Colour::Hex(0x5B3E7A));
  // Cairo keeps a path until it is cleared, so this stops the sky's rectangle from becoming part
  // of the first star.
  cairo_new_path(cr);
  // Stars twinkle at their own pace.
  for (int i = 0; i < 40; ++i) {
    const double x = shapes::Hash01(11, i) * VideoArt::kWidth;
    const double y = shapes::Hash01(12, i) * VideoArt::kHeight * 0.6;
    // The sine makes one full cycle per pass, so the loop closes without a jump; the hash only
    // shifts where each star starts. The result stays in 0..1, which gives an alpha of 0.35 to
    // 0.95.
    const double twinkle = 0.5 + 0.5 * std::sin(phase * 2 * kPi + shapes::Hash01(13, i) * 2 * kPi);
    shapes::Star(cr, x, y, 2 + 3 * twinkle, 1, 4);
    cairo_set_source_rgba(cr, 1, 1, 0.9, 0.35 + 0.6 * twinkle);
    cairo_fill(cr);
  }
  // Hills.
  cairo_move_to(cr, 0, 520);
  cairo_curve_to(cr, 90, 470, 200, 500, 360, 460);
  cairo_line_to(cr, 360, 640);
  cairo_line_to(cr, 0, 640);
  cairo_close_path(cr);
  shapes::FillVertical(cr, 460, 640, Colour::Hex(0x2E5A3C), Colour::Hex(0x173322));
  cairo_new_path(cr);
}

void DrawChest(cairo_t* cr, double open) {
  const double cx = 180, base = 520;
  // Glow from inside grows as the lid opens.
  shapes::Ellipse(cr, cx, base - 80, 120 * open + 1, 90 * open + 1);
  // The + 1 leaves a radius of 1 instead of 0 while the lid is shut; fully open it is 121.
  shapes::FillRadial(cr, cx, base - 80, 120 * open + 1, Colour::Hex(0xFFE9A0).WithAlpha(0.8), Colour::Hex(0xFFE9A0).WithAlpha(0));
  cairo_new_path(cr);
  // Body.
  shapes::RoundedRect(cr, cx - 80, base - 90, 160, 90, 10);
  shapes::FillVertical(cr, base - 90, base, Colour::Hex(0x9A5B2A), Colour::Hex(0x5E3415));
  shapes::InkStroke(cr, 4, palette::kInk);
  cairo_new_path(cr);
  cairo_rectangle(cr, cx - 84, base - 60, 168, 12);
  shapes::FillGold(cr, base - 60, base - 48);
  cairo_new_path(cr);
  // The lid turns up about its back edge.
  cairo_save(cr);
  // With the origin on the lid's lower edge, at y 430, the squash below leaves that edge resting
  // on the body. The height factor falls from 1 when shut to about 0.24 when open.
  cairo_translate(cr, cx, base - 90);
  cairo_scale(cr, 1, std::cos(open * kPi * 0.45) * 0.9 + 0.1);
  shapes::RoundedRect(cr, -82, -46, 164, 46, 14);
  shapes::FillVertical(cr, -46, 0, Colour::Hex(0xB06A32), Colour::Hex(0x7A4420));
  shapes::InkStroke(cr, 4, palette::kInk);
  cairo_new_path(cr);
  cairo_restore(cr);
  // Lock.
  shapes::RoundedRect(cr, cx - 14, base - 70, 28, 32, 6);
  shapes::FillGold(cr, base - 70, base - 38);
  cairo_new_path(cr);
}

void DrawCoins(cairo_t* cr, double phase, double open) {
  // The opening is 0, 0.25 and 0.5 on frames 0, 1 and 2, so coins first show on frame 2.
  if (open < 0.5) return;
  for (int i = 0; i < 9; ++i) {
    // Spaces the nine coins evenly along one flight and wraps them round: at phase 0.5 coin 6 has
    // 1.167, which becomes 0.167.
    const double t = std::fmod(phase + i / 9.0, 1.0);
    const double side = (shapes::Hash01(21, i) - 0.5) * 2;
    const double x = 180 + side * 150 * t;
    // A parabola in t: it starts at 430 in the chest's mouth, peaks near 360 at t = 0.47 and ends
    // at 450.
    const double y = 430 - 300 * t + 320 * t * t;
    const double spin = std::fabs(std::cos((t * 3 + i) * kPi));
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The width never drops below 0.3, because a scale of 0 would put the Cairo context into an
    // error state.
    cairo_scale(cr, 0.3 + 0.7 * spin, 1);
    UiKit::DrawCoin(cr, 0, 0, 16);
    cairo_restore(cr);
  }
  for (int i = 0; i < 12; ++i) {
    const double angle = (i / 12.0 + phase * 0.25) * 2 * kPi;
    const double r = 150 + 12 * std::sin(phase * 4 * kPi + i);
    shapes::Star(cr, 180 + r * std::cos(angle), 380 + r * 0.7 * std::sin(angle), 7, 2, 4, angle);
    cairo_set_source_rgba(cr, 1, 0.95, 0.6, 0.8);
    cairo_fill(cr);
  }
}

void DrawBanner(cairo_t* cr, double open) {
  // The caller clamps the opening to exactly 1, so this holds the banner back until frame 4 and
  // shows it from then on.
  if (open < 1) return;
  UiKit::DrawBanner(cr, 60, 90, 240, 70, palette::kRed);
  UiKit::DrawCoin(cr, 180, 125, 22);
}
}  // namespace

void VideoArt::DrawAll(ArtOutput& out) {
  for (int frame = 0; frame < kFrames; ++frame) {
    const double phase = static_cast<double>(frame) / kFrames;
    // The lid opens over the first quarter of each pass, then the coins fly.
    const double open = std::min(1.0, phase * 4);
    ArtSurface picture(kWidth, kHeight, ArtSurface::Kind::kOpaque);
    cairo_t* cr = picture.Cr();
    DrawSky(cr, phase);
    DrawChest(cr, open);
    DrawCoins(cr, phase, open);
    DrawBanner(cr, open);
    // Two digits at least: frame00, frame01, ...
    const char* prefix = frame >= 0 && frame < 10 ? "/frame0" : "/frame";
    out.Save(picture, std::string(kFolder) + prefix + std::to_string(frame));
  }
  out.SaveText(std::string(kFolder) + "/video.txt",
               "frames " + std::to_string(kFrames) + "\nfps 8\nseconds 5\nreward 5\n");
}

}  // namespace glimmer::art
