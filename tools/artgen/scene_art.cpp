/*
 * Paints the large pictures back to front and saves each one through the output object. The menu
 * scene stacks sky, castle, hills, houses and trees as vector shapes, the desk is written straight
 * into pixel memory, and the collages paste tilted photos onto a paper sheet. Later shapes cover
 * earlier ones, so the order of the drawing calls is what creates depth. The fill and stroke
 * helpers keep the current path, which is why the path is cleared before the next shape begins.
 */
#include "scene_art.h"

#include <cmath>
#include <string>

#include "package_emblem.h"
#include "palette.h"
#include "paper_texture.h"
#include "shapes.h"
#include "ui_kit.h"

namespace glimmer::art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The middle stays clear up to a radius of a quarter of the height, and the tint reaches full
// strength at three quarters. On the 480 by 1039 screen the bottom corners lie about 620 from the
// centre and get some 69% of the strength; on a 400 by 240 collage they lie beyond the outer
// radius and get all of it. The current path must be empty, or it would be filled as well.
void Vignette(cairo_t* cr, double w, double h, double strength) {
  cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h * 0.45, h * 0.25, w / 2, h * 0.45, h * 0.75);
  cairo_pattern_add_color_stop_rgba(v, 0, 0.1, 0.05, 0.02, 0.0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0.1, 0.05, 0.02, strength);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, v);
  cairo_fill(cr);
  cairo_pattern_destroy(v);
}

// Paper grain laid over a whole picture, so painted areas read as printed on paper.
void GrainOverlay(ArtSurface& target, unsigned seed, double alpha) {
  // Mid grey is neutral under the overlay operator, so only the noise around it lightens or
  // darkens the picture. The restore below puts the normal operator back for whatever is painted
  // next.
  ArtSurface grain = PaperTexture::Make(target.Width(), target.Height(),
                                        {Colour::Hex(0x808080), 0.35, 0.2, 0.0, seed});
  cairo_t* cr = target.Cr();
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVERLAY);
  cairo_set_source_surface(cr, grain.Surface(), 0, 0);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// Draws one hill as a closed shape from a wavy ridge down to h. The two sine weights add up to 1,
// so the ridge stays within amplitude of baseY and the gradient can start at the highest possible
// crest. freq counts half waves across the width: 2.0 gives one full wave of the main sine.
void Layer(cairo_t* cr, double w, double baseY, double amplitude, double phase, double freq,
           const Colour& top, const Colour& bottom, double h) {
  // Starting and ending 2 units outside the picture keeps the ink outline of the two sides out of
  // view.
  cairo_move_to(cr, -2, baseY);
  for (int i = 0; i <= 48; ++i) {
    const double x = w * i / 48.0;
    cairo_line_to(cr, x, baseY - amplitude * (0.6 * std::sin(x / w * kPi * freq + phase) +
                                             0.4 * std::sin(x / w * kPi * freq * 2.3 + phase * 1.7)));
  }
  cairo_line_to(cr, w + 2, h);
  cairo_line_to(cr, -2, h);
  cairo_close_path(cr);
  shapes::FillVertical(cr, baseY - amplitude, h, top, bottom);
  shapes::InkStroke(cr, 2, palette::kInk.WithAlpha(0.5));
  cairo_new_path(cr);
}

}  // namespace

void SceneArt::DrawAll(ArtOutput& out) {
  DrawMenuBackground(out);
  DrawLevelBackground(out);
  DrawCollages(out);
}

void SceneArt::DrawMenuBackground(ArtOutput& out) {
  const double w = kScreenWidth, h = kScreenHeight;
  ArtSurface bg(kScreenWidth, kScreenHeight, ArtSurface::Kind::kOpaque);
  cairo_t* cr = bg.Cr();
  // Dusk over a storybook valley: deep blue above, warm gold at the horizon.
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h * 0.7);
  cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.16, 0.2, 0.42);
  cairo_pattern_add_color_stop_rgb(sky, 0.45, 0.42, 0.4, 0.65);
  cairo_pattern_add_color_stop_rgb(sky, 0.8, 0.95, 0.7, 0.55);
  cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.99, 0.86, 0.6);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  // Each property of a star has its own hash seed, so position, size and brightness vary
  // independently yet come out the same on every run. Multiplying two hashes for the radius
  // favours small stars, between 0.8 and 3.
  for (int i = 0; i < 90; ++i) {
    const double x = shapes::Hash01(301, i) * w, y = shapes::Hash01(302, i) * h * 0.45;
    const double r = 0.8 + 2.2 * shapes::Hash01(303, i) * shapes::Hash01(304, i);
    shapes::Star(cr, x, y, r * 2.2, r * 0.55, 4);
    shapes::SetColour(cr, Colour::Hex(0xFFF4CF, 0.5 + 0.5 * shapes::Hash01(305, i)));
    cairo_fill(cr);
  }
  // A large soft moon behind the title area.
  cairo_arc(cr, w * 0.72, h * 0.16, 120, 0, 2 * kPi);
  shapes::FillRadial(cr, w * 0.72, h * 0.16, 120, Colour::Hex(0xFFF1C4, 0.5), Colour::Hex(0xFFF1C4, 0.0));
  // The glow's path has to go before the disc is added, or the disc's fill and outline would take
  // in the glow circle too.
  cairo_new_path(cr);
  cairo_arc(cr, w * 0.72, h * 0.16, 46, 0, 2 * kPi);
  // The gradient centre sits about 10 units left of and above the disc's own centre, so the moon
  // looks lit from the upper left.
  shapes::FillRadial(cr, w * 0.7, h * 0.15, 50, Colour::Hex(0xFFFBEA), Colour::Hex(0xF5DC9A));
  shapes::InkStroke(cr, 2, palette::kInk.WithAlpha(0.4));
  cairo_new_path(cr);
  // Layers of hills, far to near, with a castle on the far ridge and a village lower down.
  {
    const double cx = w * 0.3, g = h * 0.6 + 10;  // its foot hides behind the far ridge
    const Colour stone = Colour::Hex(0x6E6597);
    cairo_rectangle(cr, cx - 40, g - 40, 80, 40);
    cairo_rectangle(cr, cx - 52, g - 70, 20, 70);
    cairo_rectangle(cr, cx + 32, g - 70, 20, 70);
    cairo_rectangle(cr, cx - 12, g - 95, 24, 95);
    shapes::SetColour(cr, stone);
    cairo_fill(cr);
    // The exact comparison with cx is sound because the list holds cx itself. It picks the wider,
    // higher roof for the middle tower: half width 18 over a tower 24 wide, so the eaves overhang
    // by 6, against 4 on the side towers.
    for (double tx : {cx - 42.0, cx + 42.0, cx}) {
      const double tw = tx == cx ? 18 : 14;
      const double ty = tx == cx ? g - 95 : g - 70;
      cairo_move_to(cr, tx - tw, ty);
      cairo_line_to(cr, tx, ty - tw * 1.8);
      cairo_line_to(cr, tx + tw, ty);
      cairo_close_path(cr);
    }
    shapes::SetColour(cr, stone.Shade(0.8));
    cairo_fill(cr);
    for (double tx : {cx - 42.0, cx, cx + 42.0}) {
      cairo_rectangle(cr, tx - 3, g - (tx == cx ? 75 : 52), 6, 9);
    }
    shapes::SetColour(cr, palette::kGoldLight);
    cairo_fill(cr);
  }
  // This ridge must follow the castle, whose foot it covers. With a base of 623 and an amplitude
  // of 40, its crest line stays between about 583 and 663.
  Layer(cr, w, h * 0.6, 40, 0.5, 2.0, Colour::Hex(0x8C86B8), Colour::Hex(0xB7A3BE), h);
  Layer(cr, w, h * 0.7, 34, 2.0, 2.6, Colour::Hex(0x6E9A6A), Colour::Hex(0x4F7A52), h);
  // Houses start every 42 units and their roofs are 38 wide, which leaves a gap of 4. The sine
  // moves each one up or down by at most 8, so the row does not look ruled.
  for (int i = 0; i < 5; ++i) {
    const double x = 200 + i * 42, g = h * 0.7 - 10 - 8 * std::sin(i * 1.3);
    cairo_rectangle(cr, x, g - 26, 30, 26);
    shapes::SetColour(cr, Colour::Hex(0x3E5D45));
    cairo_fill(cr);
    cairo_move_to(cr, x - 4, g - 26);
    cairo_line_to(cr, x + 15, g - 44);
    cairo_line_to(cr, x + 34, g - 26);
    cairo_close_path(cr);
    shapes::SetColour(cr, Colour::Hex(0x2F4A38));
    cairo_fill(cr);
    cairo_rectangle(cr, x + 10, g - 18, 9, 8);
    shapes::SetColour(cr, palette::kGoldLight);
    cairo_fill(cr);
  }
  Layer(cr, w, h * 0.8, 30, 4.0, 1.7, Colour::Hex(0x4E7F46), Colour::Hex(0x35592F), h);
  // Trees along the near hill.
  for (int i = 0; i < 7; ++i) {
    const double x = 20 + i * 75 + 20 * shapes::Hash01(310, i), g = h * 0.8 + 10;
    const double s = 40 + 20 * shapes::Hash01(311, i);
    cairo_move_to(cr, x, g - s * 1.6);
    cairo_line_to(cr, x + s * 0.45, g - s * 0.2);
    cairo_line_to(cr, x - s * 0.45, g - s * 0.2);
    cairo_close_path(cr);
    shapes::SetColour(cr, Colour::Hex(0x2B4A2A));
    cairo_fill_preserve(cr);
    shapes::InkStroke(cr, 1.5, palette::kInk.WithAlpha(0.5));
    cairo_new_path(cr);
  }
  Layer(cr, w, h * 0.9, 16, 1.0, 1.2, Colour::Hex(0x3B6334), Colour::Hex(0x243E22), h);
  // Fireflies and sparkles over the valley.
  for (int i = 0; i < 40; ++i) {
    const double x = shapes::Hash01(320, i) * w, y = h * (0.55 + 0.4 * shapes::Hash01(321, i));
    const double r = 2 + 4 * shapes::Hash01(322, i);
    cairo_arc(cr, x, y, r * 2.5, 0, 2 * kPi);
    shapes::FillRadial(cr, x, y, r * 2.5, Colour::Hex(0xFFE98A, 0.7), Colour::Hex(0xFFE98A, 0.0));
    // Without this, the next arc would be joined to the old ones and its gradient would paint over
    // them again.
    cairo_new_path(cr);
  }
  // Grain goes on before the vignette, so the dark border lies smoothly over it.
  GrainOverlay(bg, 330, 0.35);
  Vignette(cr, w, h, 0.45);
  out.Save(bg, "Sprites/UI/menuBackground");
}

void SceneArt::DrawLevelBackground(ArtOutput& out) {
  const double w = kScreenWidth, h = kScreenHeight;
  // A wooden desk: long grain from value noise stretched along the boards.
  ArtSurface bg(kScreenWidth, kScreenHeight, ArtSurface::Kind::kOpaque);
  // Cairo needs a flush before its pixels are touched directly and a dirty mark afterwards, before
  // the vignette draws on the same surface.
  cairo_surface_flush(bg.Surface());
  unsigned char* data = cairo_image_surface_get_data(bg.Surface());
  const int stride = cairo_image_surface_get_stride(bg.Surface());
  const Colour light = palette::kWood.Shade(1.18), dark = palette::kWoodDark;
  for (int y = 0; y < kScreenHeight; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    const int board = y / 130;
    for (int x = 0; x < kScreenWidth; ++x) {
      // The small x factor stretches the grain: the coarsest noise cell is 250 pixels long but
      // only about 22 high. Shifting the position and the seed per board breaks the grain at each
      // seam, as between separate planks.
      const double n = PaperTexture::Noise(x * 0.004 + board * 7.0, y * 0.045, 400 + board, 4);
      const double rings = 0.5 + 0.5 * std::sin(n * 11.0);
      // The sine turns smooth noise into repeated bands like growth rings. The sum runs from 0.175
      // to 0.825, so neither the darkest nor the lightest wood tone is used pure.
      const double t = std::clamp(0.25 + 0.5 * rings + 0.15 * (n - 0.5), 0.0, 1.0);
      const Colour c = dark.Mix(light, t);
      // The first two rows of every 130-row board are darkened to 55% to form the gap between
      // boards.
      const double seam = (y % 130 < 2) ? 0.55 : 1.0;
      row[x] = 0xFF000000u | (static_cast<std::uint32_t>(c.r * seam * 255) << 16) |
               (static_cast<std::uint32_t>(c.g * seam * 255) << 8) |
               static_cast<std::uint32_t>(c.b * seam * 255);
    }
  }
  cairo_surface_mark_dirty(bg.Surface());
  Vignette(bg.Cr(), w, h, 0.55);
  out.Save(bg, "Sprites/UI/levelBackground");
}

void SceneArt::DrawCollages(ArtOutput& out) {
  const double w = kCollageWidth, h = kCollageHeight;
  // p serves as theme index, emblem package number and seed offset alike, so the theme table must
  // keep package-number order.
  for (int p = 0; p < 4; ++p) {
    const PackageTheme& theme = kPackageThemes[static_cast<std::size_t>(p)];
    ArtSurface collage = PaperTexture::Make(kCollageWidth, kCollageHeight,
                                            {theme.light.Mix(palette::kPaper, 0.55), 0.06, 0.08, 0.3,
                                             500u + static_cast<unsigned>(p)});
    cairo_t* cr = collage.Cr();
    // Three snapshots of the package's world, pinned at angles, the middle one on top.
    struct Photo { double x, y, angle; int variant; };
    const Photo photos[3] = {{w * 0.22, h * 0.5, -0.14, 1}, {w * 0.78, h * 0.48, 0.12, 2},
                             {w * 0.5, h * 0.52, 0.03, 0}};
    for (const Photo& photo : photos) {
      const double pw = 170, ph = 150;
      // Each photo gets a layer of its own, so its move and turn never reach the collage's
      // context, and the finished layer can be pasted at the origin.
      ArtSurface layer(kCollageWidth, kCollageHeight);
      UiKit::DropShadow(layer, [&](cairo_t* c) {
        cairo_translate(c, photo.x, photo.y);
        cairo_rotate(c, photo.angle);
        cairo_rectangle(c, -pw / 2, -ph / 2, pw, ph);
      }, 2, 4, 5, 0.5);
      cairo_t* lc = layer.Cr();
      cairo_translate(lc, photo.x, photo.y);
      cairo_rotate(lc, photo.angle);
      cairo_rectangle(lc, -pw / 2, -ph / 2, pw, ph);
      shapes::SetColour(lc, palette::kCream);
      cairo_fill_preserve(lc);
      shapes::InkStroke(lc, 1.5, palette::kInkSoft);
      cairo_new_path(lc);
      // The picture is inset by 8 on three sides but ends 22 above the lower edge, like an instant
      // print: 154 by 120 inside a 170 by 150 card.
      PackageEmblem::Paint(lc, -pw / 2 + 8, -ph / 2 + 8, pw - 16, ph - 30, p, photo.variant);
      cairo_rectangle(lc, -pw / 2 + 8, -ph / 2 + 8, pw - 16, ph - 30);
      shapes::InkStroke(lc, 1.2, palette::kInk);
      cairo_new_path(lc);
      // A strip of tape across the top edge.
      cairo_rectangle(lc, -22, -ph / 2 - 8, 44, 16);
      shapes::SetColour(lc, Colour::Hex(0xE8D9A6, 0.8));
      cairo_fill(lc);
      collage.Paste(layer, 0, 0);
    }
    // Applied after the last paste, so the photos darken towards the corners together with the
    // paper.
    Vignette(cr, w, h, 0.3);
    out.Save(collage, "Sprites/UI/Collages/" + std::string(theme.word));
  }
}

}  // namespace glimmer::art
