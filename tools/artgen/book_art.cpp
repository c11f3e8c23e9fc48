/*
 * Paints the pictures of the game's book and saves them under Sprites/Book, from single digits to
 * whole pages and covers. Pieces that are later copied onto a page are mostly cut from that page
 * first. Their artwork is drawn on a separate transparent surface and pasted on, so the paper
 * around it matches the page exactly. Layout positions count from the lower-left corner and go
 * through TopOf or the LowerLeft helpers, while drawing inside a piece counts from the top. The
 * cover pictures are also gathered into one atlas for the 3D book.
 */
#include "book_art.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "book_layout.h"
#include "book_model.h"
#include "icon_painter.h"
#include "package_emblem.h"
#include "palette.h"
#include "paper_texture.h"
#include "shapes.h"
#include "text_painter.h"
#include "ui_kit.h"

namespace glimmer::art {

namespace {

namespace layout = book_layout;
constexpr double kPi = 3.14159265358979323846;

// The flat label colour under every small piece (digits, stars, tape).
constexpr Colour kLabel = Colour::Hex(0xFBF4E2);

// Digits drawn pixel by pixel: at 8 x 9 a hand-set glyph is crisper than any font.
constexpr std::array<std::array<const char*, 9>, 10> kDigitGlyphs = {{
    {".####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", ".####."},
    {"..##..", ".###..", "####..", "..##..", "..##..", "..##..", "..##..", "..##..", "######"},
    {".####.", "##..##", "....##", "....##", "...##.", "..##..", ".##...", "##....", "######"},
    {".####.", "##..##", "....##", "....##", "..###.", "....##", "....##", "##..##", ".####."},
    {"...##.", "..###.", ".####.", "##.##.", "##.##.", "######", "...##.", "...##.", "...##."},
    {"######", "##....", "##....", "#####.", "....##", "....##", "....##", "##..##", ".####."},
    {"..###.", ".##...", "##....", "#####.", "##..##", "##..##", "##..##", "##..##", ".####."},
    {"######", "....##", "....##", "...##.", "...##.", "..##..", "..##..", ".##...", ".##..."},
    {".####.", "##..##", "##..##", "##..##", ".####.", "##..##", "##..##", "##..##", ".####."},
    {".####.", "##..##", "##..##", "##..##", ".#####", "....##", "....##", "...##.", ".###.."},
}};

// Both tables are indexed by award number minus one: award 5 asks for 240 completed pictures and
// pays 100 coins. The numbers are painted into the ribbons, so the pictures must be generated
// again when they change.
constexpr std::array<int, 10> kAwardThresholds = {10, 30, 70, 140, 240, 440, 840, 1440, 2240, 3240};
constexpr std::array<int, 10> kAwardCoins = {10, 20, 40, 70, 100, 200, 400, 600, 800, 1000};

// A label: flat paper colour with a thin ink rule just inside its edge.
void Label(ArtSurface& page, const layout::Block& block) {
  cairo_t* cr = page.Cr();
  const double top = page.TopOf(block.y, block.h);
  cairo_rectangle(cr, block.x, top, block.w, block.h);
  shapes::SetColour(cr, kLabel);
  cairo_fill(cr);
  // The half-pixel inset puts a 1-pixel line squarely on one row or column of pixels; on whole
  // coordinates it would smear over two.
  cairo_rectangle(cr, block.x + 0.5, top + 0.5, block.w - 1, block.h - 1);
  cairo_set_line_width(cr, 1.0);
  shapes::SetColour(cr, palette::kInkSoft.WithAlpha(0.55));
  cairo_stroke(cr);
}

// Strokes and fills one text path. The outline goes down first and an opaque fill then covers its
// inner half, so a width of 3 shows as about 1.5 pixels around the letters. A width of 0 skips the
// stroke, and the outline colour is then unused.
void TextFill(cairo_t* cr, const TextPainter& text, const std::string& s, double x, double y,
              TextPainter::Align align, const Colour& fill, const Colour& outline, double width) {
  text.AddPath(cr, s, x, y, align);
  if (width > 0) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
    shapes::SetColour(cr, outline);
    cairo_stroke_preserve(cr);
  }
  shapes::SetColour(cr, fill);
  cairo_fill(cr);
}

// A framed vignette of a package: the picture of the package inside an ink and gold frame.
void FramedEmblem(cairo_t* cr, double x, double y, double w, double h, int package, int variant,
                  double frame) {
  shapes::RoundedRect(cr, x, y, w, h, frame * 1.2);
  shapes::FillGold(cr, y, y + h);
  shapes::InkStroke(cr, 1.6, palette::kInk);
  cairo_new_path(cr);
  // The picture is inset by the frame on all four sides: a 126 x 144 frame of thickness 7 leaves
  // 112 x 130. The thin rule is drawn after it, so it covers the picture's edge.
  PackageEmblem::Paint(cr, x + frame, y + frame, w - 2 * frame, h - 2 * frame, package, variant);
  cairo_rectangle(cr, x + frame, y + frame, w - 2 * frame, h - 2 * frame);
  shapes::InkStroke(cr, 1.4, palette::kInk);
  cairo_new_path(cr);
}

// Draws a 48 x 24 plate centred on (cx, cy). The package number indexes four numerals directly,
// with no check, so it must be 0 to 3.
void RomanPlate(cairo_t* cr, double cx, double cy, int package, const Colour& colour) {
  static const char* const kNumerals[] = {"I", "II", "III", "IV"};
  shapes::RoundedRect(cr, cx - 24, cy - 12, 48, 24, 10);
  shapes::FillVertical(cr, cy - 12, cy + 12, colour.Shade(1.2), colour.Shade(0.8));
  shapes::InkStroke(cr, 1.6, palette::kInk);
  cairo_new_path(cr);
  TextPainter text({"Noto Serif", 16, true, false});
  TextFill(cr, text, kNumerals[package], cx, cy + 6, TextPainter::Align::kCentre, palette::kCream,
           palette::kInk, 0);
}

}  // namespace

// Makes the paper that the book's inner pages start from, with a shadow towards the spine. The
// seed goes to the paper texture, and the callers here give each page a different one, so that
// neighbouring pages do not show the same grain.
ArtSurface BookArt::PageBase(int width, int height, bool leftPage, unsigned seed) {
  ArtSurface page = PaperTexture::Make(width, height, {palette::kPaper, 0.045, 0.025, 0.25, seed});
  cairo_t* cr = page.Cr();
  // Shade towards the spine: the right edge of a left page, the left edge of a right page.
  const double gutter = width * 0.11;
  // The gradient runs from clear at x0 to its darkest at x1, the spine. On a 400-wide page the
  // gutter is 44: a left page darkens from 356 to 400, a right page from 44 down to 0.
  const double x0 = leftPage ? width - gutter : gutter;
  const double x1 = leftPage ? width : 0;
  cairo_pattern_t* shade = cairo_pattern_create_linear(x0, 0, x1, 0);
  cairo_pattern_add_color_stop_rgba(shade, 0, 0.3, 0.2, 0.1, 0.0);
  cairo_pattern_add_color_stop_rgba(shade, 1, 0.3, 0.2, 0.1, 0.28);
  // On a right page x1 is the smaller value, so the strip's left edge has to be picked with min.
  cairo_rectangle(cr, std::min(x0, x1), 0, gutter, height);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  // The context holds its own reference to the pattern while it is the source; this gives up ours.
  cairo_pattern_destroy(shade);
  return page;
}

// The drawing groups share nothing but `out`, and each builds its own surfaces. DrawEndPages is
// not called here because DrawCovers ends with it. An exception from Save stops the run, and the
// groups after it stay undrawn.
void BookArt::DrawAll(ArtOutput& out) {
  DrawLevelPages(out);
  DrawProfilePage(out);
  DrawSelector(out);
  DrawChapters(out);
  DrawAchievements(out);
  DrawCovers(out);
  BookModel::WriteAll(out);
}

// Draws the two level pages, then the small pieces that go on them, then the blank and filler
// pages. Digits, stars and tape are opaque and start from the label colour, so on a label their
// background does not show.
void BookArt::DrawLevelPages(ArtOutput& out) {
  const int w = layout::kLevelPageWidth, h = layout::kLevelPageHeight;
  for (bool left : {true, false}) {
    ArtSurface page = PageBase(w, h, left, left ? 101 : 102);
    cairo_t* cr = page.Cr();
    // A photo mount around the level picture, opened at the top where the number label sits.
    const layout::Block& pic = layout::kLevelPicture;
    const double top = page.TopOf(pic.y, pic.h);
    UiKit::DropShadow(page, [&](cairo_t* c) {
      cairo_rectangle(c, pic.x - 3, top, pic.w + 6, pic.h + 3);
    }, 1, 2, 3, 0.35);
    // The mount shows 3 pixels to the left, to the right and below. It shares the picture's top
    // edge, so nothing of it shows above.
    cairo_rectangle(cr, pic.x - 3, top, pic.w + 6, pic.h + 3);
    shapes::SetColour(cr, palette::kCream);
    cairo_fill(cr);
    cairo_rectangle(cr, pic.x, top, pic.w, pic.h);
    shapes::SetColour(cr, Colour::Hex(0xD9CBB0));
    cairo_fill(cr);
    Label(page, layout::kNumClear);
    Label(page, layout::kStarClear);
    // Page corner flourish on the outer side.
    const double fx = left ? 12 : w - 12;
    // The last argument picks the corner, clockwise from the top left. A left page uses 0 and 3, a
    // right page 1 and 2, always on the side away from the spine.
    UiKit::GoldCorner(cr, fx, 12, 22, left ? 0 : 1);
    UiKit::GoldCorner(cr, fx, h - 12, 22, left ? 3 : 2);
    out.Save(page, left ? "Sprites/Book/levelPageLeft" : "Sprites/Book/levelPageRight");
    // These cuts hold the empty labels with their ink rules, so they must be taken after Label has
    // run. One pair serves both pages, because the label's flat colour hides the paper grain that
    // differs between them.
    if (left) {
      out.Save(page.CropLowerLeft(layout::kNumClear.x, layout::kNumClear.y, layout::kNumClear.w,
                                  layout::kNumClear.h), "Sprites/Book/numClear");
      out.Save(page.CropLowerLeft(layout::kStarClear.x, layout::kStarClear.y, layout::kStarClear.w,
                                  layout::kStarClear.h), "Sprites/Book/starClear");
    }
  }
  for (int d = 0; d < 10; ++d) {
    ArtSurface digit(layout::kDigitWidth, layout::kDigitHeight, ArtSurface::Kind::kOpaque);
    cairo_t* cr = digit.Cr();
    shapes::SetColour(cr, kLabel);
    cairo_paint(cr);
    // Each digit has nine rows of six columns in the table, so kDigitHeight must not go above 9.
    for (int row = 0; row < layout::kDigitHeight; ++row) {
      for (int col = 0; col < 6; ++col) {
        // Glyph columns 0 to 5 land on pixels 1 to 6, which leaves a bare column on each side of
        // an 8-wide digit. The squares sit on whole pixels and are filled together below, so their
        // edges stay sharp.
        if (kDigitGlyphs[d][row][col] == '#') cairo_rectangle(cr, col + 1, row, 1, 1);
      }
    }
    shapes::SetColour(cr, palette::kInk);
    cairo_fill(cr);
    out.Save(digit, "Sprites/Book/num" + std::to_string(d));
  }
  for (int k = 0; k < 5; ++k) {
    // Five slightly different stamps, so a row of stars looks hand-placed.
    ArtSurface star(layout::kStarSize, layout::kStarSize, ArtSurface::Kind::kOpaque);
    shapes::SetColour(star.Cr(), kLabel);
    cairo_paint(star.Cr());
    // The last argument runs from -0.14 to 0.14 in steps of 0.07, and the middle stamp gets 0.
    UiKit::DrawStar(star.Cr(), 9, 9.4, 7.6, true, (k - 2) * 0.07);
    out.Save(star, "Sprites/Book/starMini" + std::to_string(k + 1));
  }
  for (bool up : {true, false}) {
    ArtSurface tape(layout::kTapeWidth, layout::kTapeHeight, ArtSurface::Kind::kOpaque);
    cairo_t* cr = tape.Cr();
    shapes::SetColour(cr, kLabel);
    cairo_paint(cr);
    // Torn ends: a zig-zag on both short sides.
    const unsigned seed = up ? 5 : 9;
    // The end columns stay bare label, so the strip never shows a seam where it is copied.
    cairo_move_to(cr, 2.5, 0);
    cairo_line_to(cr, 29.5, 0);
    // Seven points, 2 pixels apart from y = 0 to 12, each pushed right from 28.5 by up to 2
    // pixels.
    for (int i = 0; i <= 6; ++i) cairo_line_to(cr, 28.5 + 2.0 * shapes::Hash01(seed, i), i * 2.0);
    cairo_line_to(cr, 2.5, 12);
    // Runs upwards so that the outline continues round the strip without crossing itself. The
    // other seed gives this end a tear that differs from the right one.
    for (int i = 6; i >= 0; --i) cairo_line_to(cr, 1.5 + 2.0 * shapes::Hash01(seed + 1, i), i * 2.0);
    cairo_close_path(cr);
    shapes::SetColour(cr, Colour::Hex(0xE2C98A, 0.9));
    cairo_fill_preserve(cr);
    shapes::InkStroke(cr, 0.7, palette::kInkSoft.WithAlpha(0.4));
    cairo_new_path(cr);
    cairo_rectangle(cr, 4, 2, 24, 2);
    shapes::SetColour(cr, palette::kWhite.WithAlpha(0.35));
    cairo_fill(cr);
    out.Save(tape, up ? "Sprites/Book/tapeUp" : "Sprites/Book/tapeDown");
  }
  // Blank pages have the same size and corner flourishes as the level pages but no labels or
  // mount.
  for (bool left : {true, false}) {
    ArtSurface page = PageBase(w, h, left, left ? 103 : 104);
    cairo_t* cr = page.Cr();
    const double fx = left ? 12 : w - 12;
    UiKit::GoldCorner(cr, fx, 12, 22, left ? 0 : 1);
    UiKit::GoldCorner(cr, fx, h - 12, 22, left ? 3 : 2);
    // A small ornament in the middle: three stars over a rule.
    UiKit::DrawStar(cr, w / 2.0 - 22, h / 2.0, 7, true);
    UiKit::DrawStar(cr, w / 2.0, h / 2.0 - 4, 9, true);
    UiKit::DrawStar(cr, w / 2.0 + 22, h / 2.0, 7, true);
    cairo_move_to(cr, w / 2.0 - 50, h / 2.0 + 16);
    cairo_line_to(cr, w / 2.0 + 50, h / 2.0 + 16);
    shapes::InkStroke(cr, 1.2, palette::kInkSoft.WithAlpha(0.7));
    out.Save(page, left ? "Sprites/Book/pageBlankLeft" : "Sprites/Book/pageBlankRight");
  }
  out.Save(PageBase(w, h, false, 105), "Sprites/Book/pageFiller");
}

// Saves three pictures: the page with the television, the noise and the glass. The last two have
// the size of the kProfilePhoto block, so at that block's position they cover the screen and none
// of the cabinet.
void BookArt::DrawProfilePage(ArtOutput& out) {
  const int w = layout::kLevelPageWidth, h = layout::kLevelPageHeight;
  ArtSurface page = PageBase(w, h, true, 111);
  cairo_t* cr = page.Cr();
  const layout::Block& screen = layout::kProfilePhoto;
  const double sTop = page.TopOf(screen.y, screen.h);
  // An old television: a wooden cabinet with rounded corners, antennae, knobs under the screen.
  const double cx0 = screen.x - 14, cx1 = screen.x + screen.w + 14;
  // The cabinet reaches 14 pixels past the screen at the top and sides but 30 below, which makes
  // room for the knobs and the speaker slots.
  const double cTop = sTop - 14, cBottom = sTop + screen.h + 30;
  // The antennae are drawn before the cabinet, which then covers their feet.
  cairo_move_to(cr, (cx0 + cx1) / 2, cTop);
  cairo_line_to(cr, (cx0 + cx1) / 2 - 34, cTop - 26);
  cairo_move_to(cr, (cx0 + cx1) / 2, cTop);
  cairo_line_to(cr, (cx0 + cx1) / 2 + 30, cTop - 30);
  shapes::InkStroke(cr, 2.2, palette::kInk);
  cairo_new_path(cr);
  // These are the end points of the two antenna lines above, so both places must change together.
  for (auto [x, y] : {std::pair{(cx0 + cx1) / 2 - 34, cTop - 26}, std::pair{(cx0 + cx1) / 2 + 30, cTop - 30}}) {
    cairo_arc(cr, x, y, 3, 0, 2 * kPi);
    shapes::SetColour(cr, palette::kRed);
    cairo_fill_preserve(cr);
    shapes::InkStroke(cr, 1.2, palette::kInk);
    cairo_new_path(cr);
  }
  UiKit::DropShadow(page, [&](cairo_t* c) { shapes::RoundedRect(c, cx0, cTop, cx1 - cx0, cBottom - cTop, 14); }, 2, 3, 4, 0.4);
  shapes::RoundedRect(cr, cx0, cTop, cx1 - cx0, cBottom - cTop, 14);
  shapes::FillVertical(cr, cTop, cBottom, palette::kWood.Shade(1.25), palette::kWoodDark);
  shapes::InkStroke(cr, 2.2, palette::kInk);
  cairo_new_path(cr);
  shapes::RoundedRect(cr, screen.x - 5, sTop - 5, screen.w + 10, screen.h + 10, 9);
  shapes::FillGold(cr, sTop - 5, sTop + screen.h + 5);
  shapes::InkStroke(cr, 1.5, palette::kInk);
  cairo_new_path(cr);
  cairo_rectangle(cr, screen.x, sTop, screen.w, screen.h);
  shapes::FillRadial(cr, screen.x + screen.w / 2, sTop + screen.h / 2, screen.w * 0.7,
                     Colour::Hex(0x6F7D78), Colour::Hex(0x2B3533));
  cairo_new_path(cr);
  for (int i = 0; i < 2; ++i) {
    // The knobs are placed from the screen's right edge, at 18 and 44 pixels inwards; the five
    // slots below start from its left edge, 9 pixels apart.
    const double kx = screen.x + screen.w - 18 - i * 26, ky = sTop + screen.h + 16;
    cairo_arc(cr, kx, ky, 7, 0, 2 * kPi);
    shapes::FillRadial(cr, kx - 2, ky - 2, 9, palette::kGoldLight, palette::kGoldDark);
    shapes::InkStroke(cr, 1.4, palette::kInk);
    cairo_new_path(cr);
  }
  for (int i = 0; i < 5; ++i) {
    cairo_move_to(cr, screen.x + 6 + i * 9, sTop + screen.h + 10);
    cairo_line_to(cr, screen.x + 6 + i * 9, sTop + screen.h + 22);
  }
  shapes::InkStroke(cr, 2.5, palette::kWoodDark.Shade(0.7));
  cairo_new_path(cr);
  for (double lx : {cx0 + 14, cx1 - 20}) {
    cairo_rectangle(cr, lx, cBottom, 6, 12);
    shapes::SetColour(cr, palette::kWoodDark);
    cairo_fill_preserve(cr);
    shapes::InkStroke(cr, 1.2, palette::kInk);
    cairo_new_path(cr);
  }
  out.Save(page, "Sprites/Book/profilePage");

  // Static for the television's noise overlay.
  ArtSurface noise(screen.w, screen.h);
  // The pixels are written directly from here on, so Cairo has to finish its own work first, and
  // it is told about the change after the loop.
  cairo_surface_flush(noise.Surface());
  unsigned char* data = cairo_image_surface_get_data(noise.Surface());
  const int stride = cairo_image_surface_get_stride(noise.Surface());
  for (int y = 0; y < screen.h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    // Faint horizontal bands: the brightness factor swings between 0.70 and 1.00 and repeats about
    // every 18 rows.
    const double band = 0.85 + 0.15 * std::sin(y * 0.35);
    for (int x = 0; x < screen.w; ++x) {
      // The pixel's running index feeds the hash, so each pixel has an input of its own and the
      // pattern does not depend on a random generator's state.
      const double v = shapes::Hash01(77, static_cast<std::uint32_t>(y * screen.w + x)) * band;
      const std::uint32_t a = 230;
      // Channels are stored premultiplied, so grey is scaled by alpha and must not exceed it: v =
      // 0.5 gives 115 of 230.
      const std::uint32_t c = static_cast<std::uint32_t>(v * a);
      row[x] = (a << 24) | (c << 16) | (c << 8) | c;
    }
  }
  cairo_surface_mark_dirty(noise.Surface());
  out.Save(noise, "Sprites/Book/tvNoise");

  // The screen's glass: a dark rim and a curved reflection, mostly see-through.
  ArtSurface glass(screen.w, screen.h);
  cairo_t* g = glass.Cr();
  cairo_rectangle(g, 0, 0, screen.w, screen.h);
  // Clear inside the inner circle, then darker outwards. The outer radius, 0.62 of the width, lies
  // beyond the middle of the left and right edges at 0.5, so those stay short of the full 45%
  // black.
  cairo_pattern_t* rim = cairo_pattern_create_radial(screen.w / 2.0, screen.h / 2.0, screen.h * 0.35,
                                                      screen.w / 2.0, screen.h / 2.0, screen.w * 0.62);
  cairo_pattern_add_color_stop_rgba(rim, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(rim, 1, 0, 0, 0, 0.45);
  cairo_set_source(g, rim);
  cairo_fill(g);
  cairo_pattern_destroy(rim);
  // The reflection uses fixed pixel positions, unlike the rim, so it does not follow a change in
  // the screen's size.
  cairo_move_to(g, 8, 10);
  cairo_curve_to(g, 40, 4, 90, 4, 128, 12);
  cairo_curve_to(g, 100, 18, 50, 22, 10, 40);
  cairo_close_path(g);
  shapes::SetColour(g, palette::kWhite.WithAlpha(0.22));
  cairo_fill(g);
  out.Save(glass, "Sprites/Book/tvGlass");
}

// Draws the package grid, with three icon states and one highlight for each of the four packages.
// `bare` stays free of icons throughout, because each piece and the final grid are cut from it.
void BookArt::DrawSelector(ArtOutput& out) {
  ArtSurface bare = PageBase(layout::kSelectorWidth, layout::kSelectorHeight, false, 121);
  {
    cairo_t* cr = bare.Cr();
    const double w = layout::kSelectorWidth;
    // Head and foot flourishes around the grid.
    for (double y : {26.0, layout::kSelectorHeight - 26.0}) {
      cairo_move_to(cr, w / 2 - 120, y);
      cairo_curve_to(cr, w / 2 - 60, y - 8, w / 2 - 30, y + 8, w / 2 - 12, y);
      cairo_move_to(cr, w / 2 + 120, y);
      cairo_curve_to(cr, w / 2 + 60, y - 8, w / 2 + 30, y + 8, w / 2 + 12, y);
      shapes::InkStroke(cr, 1.6, palette::kInkSoft);
      cairo_new_path(cr);
      UiKit::DrawStar(cr, w / 2, y, 8, true);
    }
  }
  // Each piece starts from the bare page at its own position, so it blends in when copied.
  auto icon = [&](int package, int kind) {
    const auto pos = layout::kIconPositions[static_cast<std::size_t>(package)];
    ArtSurface piece = bare.CropLowerLeft(pos[0], pos[1], layout::kIconWidth, layout::kIconHeight);
    // The artwork has a surface of its own so that ToSepia tones the icon and leaves the page's
    // paper as it is.
    ArtSurface art(layout::kIconWidth, layout::kIconHeight);
    cairo_t* cr = art.Cr();
    const PackageTheme& theme = kPackageThemes[static_cast<std::size_t>(package)];
    UiKit::DropShadow(art, [](cairo_t* c) { shapes::RoundedRect(c, 12, 10, 126, 144, 10); }, 1, 3, 4, 0.45);
    FramedEmblem(cr, 12, 10, 126, 144, package, 0, 7);
    RomanPlate(cr, 75, 150, package, theme.main);
    if (kind == 0) {
      // Toning comes before the mark is drawn, so the mark keeps its own colours.
      art.ToSepia();
      // Not on the device yet: a small download mark.
      cairo_arc(cr, 122, 26, 14, 0, 2 * kPi);
      shapes::SetColour(cr, palette::kCream);
      cairo_fill_preserve(cr);
      shapes::InkStroke(cr, 1.6, palette::kInkSoft);
      cairo_new_path(cr);
      cairo_move_to(cr, 122, 17);
      cairo_line_to(cr, 122, 32);
      cairo_move_to(cr, 115, 26);
      cairo_line_to(cr, 122, 33);
      cairo_line_to(cr, 129, 26);
      shapes::InkStroke(cr, 2.4, palette::kInkSoft);
      cairo_new_path(cr);
    }
    if (kind == 2) {
      // Completed: a gold seal with a tick.
      cairo_arc(cr, 120, 30, 18, 0, 2 * kPi);
      shapes::FillGold(cr, 12, 48);
      shapes::InkStroke(cr, 1.8, palette::kInk);
      cairo_new_path(cr);
      cairo_move_to(cr, 111, 30);
      cairo_line_to(cr, 118, 37);
      cairo_line_to(cr, 130, 22);
      shapes::InkStroke(cr, 4, palette::kInk);
      cairo_new_path(cr);
      // The same tick again, thinner: green 2 wide over ink 4 wide leaves an ink edge of 1 pixel
      // on each side.
      cairo_move_to(cr, 111, 30);
      cairo_line_to(cr, 118, 37);
      cairo_line_to(cr, 130, 22);
      shapes::InkStroke(cr, 2, palette::kGreen.Shade(1.2));
      cairo_new_path(cr);
    }
    piece.Paste(art, 0, 0);
    return piece;
  };
  // The order must match the kind numbers that the icon lambda tests, since the loop uses one
  // index for both.
  static const char* const kKinds[] = {"IconSepia", "IconColor", "IconCompleted"};
  for (int p = 0; p < 4; ++p) {
    const std::string word(kPackageThemes[static_cast<std::size_t>(p)].word);
    for (int kind = 0; kind < 3; ++kind) {
      out.Save(icon(p, kind), "Sprites/Book/" + word + kKinds[kind]);
    }
    // The highlight of the active package: the colour icon in a glowing gold frame with a
    // bookmark ribbon underneath; it covers the icon's place on the page.
    const auto hpos = layout::kHighlightPositions[static_cast<std::size_t>(p)];
    const auto ipos = layout::kIconPositions[static_cast<std::size_t>(p)];
    ArtSurface piece = bare.CropLowerLeft(hpos[0], hpos[1], layout::kHighlightWidth, layout::kHighlightHeight);
    ArtSurface art(layout::kHighlightWidth, layout::kHighlightHeight);
    cairo_t* cr = art.Cr();
    // The icon is centred across the highlight (the highlight sits a few pixels right of the
    // icon, and its glow must fade out before the block's edge) and kept at the icon's height.
    const double ox = (layout::kHighlightWidth - layout::kIconWidth) / 2.0;
    // Layout positions count from the bottom, so the distance between the two top edges is the
    // difference of y + height. A highlight at y = 100, 180 high, and an icon at y = 110, 160
    // high, give 280 - 270 = 10.
    const double oy = (hpos[1] + layout::kHighlightHeight) - (ipos[1] + layout::kIconHeight);
    const Colour ribbon = kPackageThemes[static_cast<std::size_t>(p)].main;
    // The ribbon is drawn before the frame, which covers its upper end. Its lower end has a notch:
    // the middle point stops 7 pixels above the two tips.
    cairo_move_to(cr, ox + 60, oy + 150);
    cairo_line_to(cr, ox + 90, oy + 150);
    cairo_line_to(cr, ox + 90, layout::kHighlightHeight - 4.0);
    cairo_line_to(cr, ox + 75, layout::kHighlightHeight - 11.0);
    cairo_line_to(cr, ox + 60, layout::kHighlightHeight - 4.0);
    cairo_close_path(cr);
    shapes::FillVertical(cr, oy + 150, layout::kHighlightHeight, ribbon.Shade(1.2), ribbon.Shade(0.8));
    shapes::InkStroke(cr, 1.5, palette::kInk);
    cairo_new_path(cr);
    {
      // Blur works on a whole surface, so the halo needs its own; on `art` it would smear the
      // ribbon as well.
      ArtSurface halo(layout::kHighlightWidth, layout::kHighlightHeight);
      // The glow fades out before the block's edge, which must stay the page itself.
      shapes::RoundedRect(halo.Cr(), ox + 12, oy + 10, 126, 144, 12);
      shapes::InkStroke(halo.Cr(), 6, Colour::Hex(0xFFD95A, 0.95));
      // Three passes of radius 2 spread the 6-pixel stroke by at most 6 more pixels on each side.
      halo.Blur(4);
      art.Paste(halo, 0, 0);
    }
    // Goes over the inner half of the glow, so that only the outer part shows round the icon.
    FramedEmblem(cr, ox + 12, oy + 10, 126, 144, p, 0, 7);
    shapes::RoundedRect(cr, ox + 9, oy + 7, 132, 150, 12);
    shapes::InkStroke(cr, 3, palette::kGoldLight);
    cairo_new_path(cr);
    RomanPlate(cr, ox + 75, oy + 150, p, ribbon);
    piece.Paste(art, 0, 0);
    out.Save(piece, "Sprites/Book/" + word + "On");
  }
  // The clean grid carries the first package's colour icon: it always ships with the game.
  ArtSurface grid = bare.CropLowerLeft(0, 0, layout::kSelectorWidth, layout::kSelectorHeight);
  grid.PasteLowerLeft(icon(0, 1), layout::kIconPositions[0][0], layout::kIconPositions[0][1]);
  out.Save(grid, "Sprites/Book/selectorPage");
}

// Draws the chapter page with its empty frame, then two blocks for each package, one plain and one
// completed. The blocks are cut from this same page, so they bring the right paper with them.
void BookArt::DrawChapters(ArtOutput& out) {
  ArtSurface page = PageBase(layout::kSelectorWidth, layout::kSelectorHeight, true, 131);
  {
    cairo_t* cr = page.Cr();
    // An empty ornamental frame where the chapter title goes.
    const double x = layout::kChapterX - 14, w = layout::kChapterWidth + 28;
    const double top = page.TopOf(layout::kChapterY, layout::kChapterHeight) - 14;
    const double h = layout::kChapterHeight + 28;
    shapes::RoundedRect(cr, x, top, w, h, 16);
    shapes::InkStroke(cr, 1.6, palette::kInkSoft);
    cairo_new_path(cr);
    UiKit::GoldCorner(cr, x - 4, top - 4, 30, 0);
    UiKit::GoldCorner(cr, x + w + 4, top - 4, 30, 1);
    UiKit::GoldCorner(cr, x + w + 4, top + h + 4, 30, 2);
    UiKit::GoldCorner(cr, x - 4, top + h + 4, 30, 3);
  }
  out.Save(page, "Sprites/Book/chapterPage");
  for (int p = 0; p < 4; ++p) {
    const PackageTheme& theme = kPackageThemes[static_cast<std::size_t>(p)];
    for (bool completed : {false, true}) {
      ArtSurface piece = page.CropLowerLeft(layout::kChapterX, layout::kChapterY,
                                            layout::kChapterWidth, layout::kChapterHeight);
      cairo_t* cr = piece.Cr();
      const double cx = layout::kChapterWidth / 2.0;
      // A round medallion with the package's picture, the title on a ribbon beneath it.
      const double my = 104, mr = 92;
      UiKit::DropShadow(piece, [&](cairo_t* c) { cairo_arc(c, cx, my, mr, 0, 2 * kPi); }, 1, 4, 5, 0.45);
      // Starts the circle as a new figure; otherwise Cairo would join it by a line to any current
      // point left by earlier drawing.
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, my, mr, 0, 2 * kPi);
      shapes::FillGold(cr, my - mr, my + mr);
      shapes::InkStroke(cr, 2, palette::kInk);
      cairo_new_path(cr);
      // A clip can only shrink, so the save and restore are what lift it again after the picture.
      // The square emblem, 184 pixels wide, is cut to a circle of radius 83, which leaves a gold
      // ring 9 pixels wide.
      cairo_save(cr);
      cairo_arc(cr, cx, my, mr - 9, 0, 2 * kPi);
      cairo_clip(cr);
      PackageEmblem::Paint(cr, cx - mr, my - mr, mr * 2, mr * 2, p, 1);
      cairo_restore(cr);
      // cairo_clip used up the path, so the circle is built again for its ink line.
      cairo_arc(cr, cx, my, mr - 9, 0, 2 * kPi);
      shapes::InkStroke(cr, 1.6, palette::kInk);
      cairo_new_path(cr);
      // Completed chapters have a gold ribbon for every package. The title below switches to dark
      // letters with a light outline, so that it stays readable on the gold.
      const Colour band = completed ? palette::kGold : theme.main;
      UiKit::DrawBanner(cr, 6, 206, layout::kChapterWidth - 12, 50, band);
      // The ribbon carries the package's numeral, as its icon in the grid does: the package's
      // name is the book panel's title, in the player's language.
      static const char* const kNumerals[] = {"I", "II", "III", "IV"};
      TextPainter title({"Noto Serif Display", 36, true, false});
      TextFill(cr, title, kNumerals[p], cx, 243, TextPainter::Align::kCentre,
               completed ? palette::kInk : palette::kCream, completed ? palette::kGoldLight : palette::kInk,
               completed ? 3 : 3.5);
      if (completed) {
        for (int i = 0; i < 3; ++i) {
          // The stars stand 36 pixels apart around the centre; the middle one is larger and 6
          // pixels higher.
          UiKit::DrawStar(cr, cx - 36 + i * 36, 282 - (i == 1 ? 6 : 0), i == 1 ? 14 : 11, true);
        }
        // A seal on the medallion.
        cairo_arc(cr, cx + 66, my + 62, 22, 0, 2 * kPi);
        // The seal's centre is about 91 pixels from the medallion's, so it sits on the rim of
        // radius 92. The gold gradient covers the seal's own height, 62 - 22 = 40 to 62 + 22 = 84
        // below the medallion's centre.
        shapes::FillGold(cr, my + 40, my + 84);
        shapes::InkStroke(cr, 2, palette::kInk);
        cairo_new_path(cr);
        cairo_move_to(cr, cx + 55, my + 62);
        cairo_line_to(cr, cx + 63, my + 71);
        cairo_line_to(cr, cx + 78, my + 53);
        shapes::InkStroke(cr, 4, palette::kInk);
        cairo_new_path(cr);
      }
      const std::string word(theme.word);
      out.Save(piece, "Sprites/Book/" + word + (completed ? "ChapterCompleted" : "Chapter"));
    }
  }
}

// Draws two pages of five awards each, and for each award a ribbon in full colour and one in
// sepia. Both ribbons have the same size and position, so either can take the place of the award's
// empty slot.
void BookArt::DrawAchievements(ArtOutput& out) {
  for (int side = 0; side < 2; ++side) {
    const bool left = side == 0;
    ArtSurface bare = PageBase(layout::kAchiWidth, layout::kAchiHeight, left, left ? 141 : 142);
    {
      cairo_t* cr = bare.Cr();
      const double w = layout::kAchiWidth;
      IconPainter::Draw(cr, left ? IconPainter::Icon::kTrophy : IconPainter::Icon::kMedal, w / 2, 36, 52);
      cairo_move_to(cr, w / 2 - 150, 38);
      cairo_line_to(cr, w / 2 - 40, 38);
      cairo_move_to(cr, w / 2 + 40, 38);
      cairo_line_to(cr, w / 2 + 150, 38);
      shapes::InkStroke(cr, 1.5, palette::kInkSoft);
      cairo_new_path(cr);
    }
    // The dashed slots and faint numbers go on this copy only. The ribbons are cut from `bare`, so
    // no dashes show around them.
    ArtSurface clean = bare.CropLowerLeft(0, 0, layout::kAchiWidth, layout::kAchiHeight);
    for (int row = 0; row < 5; ++row) {
      // An empty dashed slot waits for each award not reached yet.
      cairo_t* cr = clean.Cr();
      const double top = clean.TopOf(layout::kAchiTitleY[static_cast<std::size_t>(row)], layout::kAchiTitleHeight);
      shapes::RoundedRect(cr, layout::kAchiTitleX + 4, top + 4, layout::kAchiTitleWidth - 8,
                          layout::kAchiTitleHeight - 8, 14);
      static constexpr double kDash[] = {5, 4};
      cairo_set_dash(cr, kDash, 2, 0);
      shapes::InkStroke(cr, 1.3, palette::kInkSoft.WithAlpha(0.5));
      // The dash pattern is part of the context's state and would otherwise carry over to later
      // strokes on this page.
      cairo_set_dash(cr, nullptr, 0, 0);
      cairo_new_path(cr);
      // Awards run from 0 to 9 across both pages: row 2 of the right page is 1 * 5 + 2 = 7 and is
      // printed as 8.
      const int award = side * 5 + row;
      // The award's place in the row of ten, faint, so the page reads as a list to fill.
      TextPainter number({"Noto Serif", 20, true, false});
      TextFill(cr, number, std::to_string(award + 1), layout::kAchiTitleX + 40, top + 43,
               TextPainter::Align::kCentre, palette::kInkSoft.WithAlpha(0.35), palette::kInk, 0);
    }
    out.Save(clean, left ? "Sprites/Book/achiLeft" : "Sprites/Book/achiRight");

    for (int row = 0; row < 5; ++row) {
      const int award = side * 5 + row;
      const int y = layout::kAchiTitleY[static_cast<std::size_t>(row)];
      for (bool sepia : {false, true}) {
        ArtSurface piece = bare.CropLowerLeft(layout::kAchiTitleX, y, layout::kAchiTitleWidth,
                                              layout::kAchiTitleHeight);
        ArtSurface art(layout::kAchiTitleWidth, layout::kAchiTitleHeight);
        cairo_t* cr = art.Cr();
        const double w = layout::kAchiTitleWidth, h = layout::kAchiTitleHeight;
        // The award ribbon: a gold-edged plate with the medal, the count of pictures and the coins.
        // Plate and shadow keep clear of the block's edge, which must stay the page itself.
        UiKit::DropShadow(art, [&](cairo_t* c) { shapes::RoundedRect(c, 6, 4, w - 12, h - 13, 14); }, 0, 2, 2, 0.4);
        // The plate leaves 6 pixels free at the sides, 4 above and 9 below, the larger gap being
        // for the shadow. It ends at 4 + h - 13 = h - 9, where the gradient ends too.
        shapes::RoundedRect(cr, 6, 4, w - 12, h - 13, 14);
        shapes::FillVertical(cr, 4, h - 9, palette::kCream, palette::kPaperDark);
        shapes::InkStroke(cr, 2, palette::kInk);
        cairo_new_path(cr);
        shapes::RoundedRect(cr, 10, 8, w - 20, h - 21, 11);
        shapes::InkStroke(cr, 1.3, palette::kGold);
        cairo_new_path(cr);
        // Medal with the award number; ribbons in the colour of the award's tier group.
        const Colour tier = award < 3 ? Colour::Hex(0xB87333) : award < 6 ? Colour::Hex(0xA8A9AD)
                                                                          : palette::kGold;
        cairo_move_to(cr, 26, 4);
        cairo_line_to(cr, 38, 30);
        cairo_line_to(cr, 50, 4);
        shapes::SetColour(cr, palette::kRed);
        cairo_fill(cr);
        cairo_move_to(cr, 40, 4);
        cairo_line_to(cr, 44, 30);
        cairo_line_to(cr, 58, 4);
        shapes::SetColour(cr, palette::kBlue);
        cairo_fill(cr);
        cairo_arc(cr, 42, 36, 24, 0, 2 * kPi);
        shapes::FillRadial(cr, 34, 28, 34, tier.Shade(1.4), tier.Shade(0.75));
        shapes::InkStroke(cr, 2, palette::kInk);
        cairo_new_path(cr);
        cairo_arc(cr, 42, 36, 18, 0, 2 * kPi);
        shapes::InkStroke(cr, 1.2, tier.Shade(0.6));
        cairo_new_path(cr);
        // Award 10 has two digits, so its number is set smaller to stay inside the medal's inner
        // ring.
        TextPainter medal({"Noto Serif", award == 9 ? 17.0 : 21.0, true, false});
        TextFill(cr, medal, std::to_string(award + 1), 42, 44, TextPainter::Align::kCentre,
                 palette::kInk, palette::kInk, 0);
        // A small framed picture and the number of completed pictures the award asks for.
        cairo_rectangle(cr, 86, 20, 40, 30);
        shapes::SetColour(cr, palette::kCream);
        cairo_fill_preserve(cr);
        shapes::InkStroke(cr, 2, palette::kInk);
        cairo_new_path(cr);
        // The remainder cycles through the four packages, so award index 5 shows package 1. The
        // award number is also passed as the picture's variant.
        PackageEmblem::Paint(cr, 89, 23, 34, 24, award % 4, award);
        TextPainter count({"Noto Serif", 25, true, false});
        TextFill(cr, count, "\u00D7" + std::to_string(kAwardThresholds[static_cast<std::size_t>(award)]),
                 134, 45, TextPainter::Align::kLeft, palette::kInk, palette::kInk, 0);
        // The reward.
        UiKit::DrawCoin(cr, w - 104, 33, 15);
        TextPainter reward({"Noto Serif", 22, true, false});
        std::string coins = "+";
        coins += std::to_string(kAwardCoins[static_cast<std::size_t>(award)]);
        TextFill(cr, reward, coins,
                 w - 84, 42, TextPainter::Align::kLeft, palette::kGoldDark.Shade(0.8), palette::kInk, 0);
        if (sepia) {
          // The next award to reach: toned and faded, as if not yet printed in full.
          art.ToSepia();
          // ATOP paints only where the ribbon already has pixels. The transparent margin stays
          // clear, and the page shows through it unchanged after the paste. The operator is set
          // back because it stays with the context.
          cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
          shapes::SetColour(cr, palette::kPaper.WithAlpha(0.4));
          cairo_paint(cr);
          cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        }
        piece.Paste(art, 0, 0);
        out.Save(piece, std::string("Sprites/Book/") + (sepia ? "achiTitleSepia" : "achiTitle") +
                            std::to_string(award + 1));
      }
    }
  }
}

// Draws the front and back covers, the endpaper and the spine, saving each as its own picture and
// scaling it into its region of the atlas. The atlas can be saved only after all four are placed
// and the edges painted.
void BookArt::DrawCovers(ArtOutput& out) {
  const int w = layout::kAchiWidth, h = layout::kAchiHeight;
  // The 3D book's cover material shows all of these from one picture.
  ArtSurface atlas(BookModel::kAtlasSize, BookModel::kAtlasSize, ArtSurface::Kind::kOpaque);
  // Stretches a piece to fill its region, even where the proportions differ: a piece 600 wide in a
  // region 300 wide gets a horizontal scale of 0.5. The move comes before the scaling, so r.x and
  // r.y stay in atlas pixels.
  const auto place = [&atlas](const ArtSurface& piece, BookModel::Region r) {
    cairo_t* cr = atlas.Cr();
    cairo_save(cr);
    cairo_translate(cr, r.x, r.y);
    cairo_scale(cr, static_cast<double>(r.w) / piece.Width(), static_cast<double>(r.h) / piece.Height());
    cairo_set_source_surface(cr, piece.Surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  };
  for (bool front : {true, false}) {
    ArtSurface cover = PaperTexture::Make(w, h, {palette::kLeather, 0.08, 0.1, 0.4, front ? 151u : 152u});
    cairo_t* cr = cover.Cr();
    // Embossed gold frame with corner flourishes.
    shapes::RoundedRect(cr, 22, 22, w - 44, h - 44, 16);
    // The dark line is 5 wide and the gold one over it 2.5, so 1.25 pixels of dark show on each
    // side and the frame looks pressed into the leather.
    shapes::InkStroke(cr, 5, palette::kLeatherDark);
    cairo_new_path(cr);
    shapes::RoundedRect(cr, 22, 22, w - 44, h - 44, 16);
    shapes::InkStroke(cr, 2.5, palette::kGold);
    cairo_new_path(cr);
    shapes::RoundedRect(cr, 34, 34, w - 68, h - 68, 10);
    shapes::InkStroke(cr, 1.2, palette::kGoldLight.WithAlpha(0.8));
    cairo_new_path(cr);
    UiKit::GoldCorner(cr, 28, 28, 56, 0);
    UiKit::GoldCorner(cr, w - 28, 28, 56, 1);
    UiKit::GoldCorner(cr, w - 28, h - 28, 56, 2);
    UiKit::GoldCorner(cr, 28, h - 28, 56, 3);
    if (front) {
      // Title, a jewel-like star emblem and a small line of stars.
      TextPainter title({"Noto Serif Display", 52, true, false});
      // Centred within w - 110, the title keeps 55 pixels free on each side, which is clear of the
      // inner frame line at 34.
      TextPainter fitted = title.FittedTo(cr, "Glimmerdown", w - 110);
      fitted.AddPath(cr, "Glimmerdown", w / 2.0, 150, TextPainter::Align::kCentre);
      cairo_set_line_width(cr, 5);
      shapes::SetColour(cr, palette::kLeatherDark);
      // The path is kept so that the gold fill can cover the inner half of this dark outline.
      cairo_stroke_preserve(cr);
      shapes::FillGold(cr, 105, 155);
      cairo_new_path(cr);
      cairo_arc(cr, w / 2.0, 300, 78, 0, 2 * kPi);
      shapes::InkStroke(cr, 3, palette::kGold);
      cairo_new_path(cr);
      cairo_arc(cr, w / 2.0, 300, 66, 0, 2 * kPi);
      shapes::FillRadial(cr, w / 2.0 - 20, 280, 90, palette::kLeather.Shade(1.3), palette::kLeatherDark);
      shapes::InkStroke(cr, 1.5, palette::kGoldLight);
      cairo_new_path(cr);
      shapes::Star(cr, w / 2.0, 302, 52, 20, 5);
      shapes::FillGold(cr, 250, 354);
      shapes::InkStroke(cr, 2, palette::kGoldDark);
      cairo_new_path(cr);
      IconPainter::Draw(cr, IconPainter::Icon::kHint, w / 2.0 + 34, 336, 54);
      for (int i = 0; i < 5; ++i) {
        shapes::Star(cr, w / 2.0 - 80 + i * 40, 420, 8, 3, 4);
        shapes::SetColour(cr, palette::kGoldLight);
        cairo_fill(cr);
      }
    } else {
      cairo_arc(cr, w / 2.0, h / 2.0, 40, 0, 2 * kPi);
      shapes::InkStroke(cr, 2.5, palette::kGold);
      cairo_new_path(cr);
      shapes::Star(cr, w / 2.0, h / 2.0 + 2, 26, 10, 5);
      shapes::FillGold(cr, h / 2.0 - 26, h / 2.0 + 26);
      cairo_new_path(cr);
    }
    out.Save(cover, front ? "Sprites/Book/coverFront" : "Sprites/Book/coverBack");
    place(cover, front ? BookModel::kFrontOutside : BookModel::kBackOutside);
  }
  {
    // Endpapers: a marbled pattern of soft swirls.
    ArtSurface inside = PaperTexture::Make(w, h, {Colour::Hex(0xE7D3A8), 0.05, 0.08, 0.2, 153});
    cairo_t* cr = inside.Cr();
    for (int i = 0; i < 60; ++i) {
      // Position and size use three different seeds; with a single one, x, y and radius would rise
      // and fall together and the swirls would line up.
      const double x = shapes::Hash01(154, i) * w, y = shapes::Hash01(155, i) * h;
      const double r = 10 + 26 * shapes::Hash01(156, i);
      cairo_new_sub_path(cr);
      // Four fifths of a circle, left open, so the shapes look like swirls and not rings.
      cairo_arc(cr, x, y, r, 0, 2 * kPi * 0.8);
      shapes::InkStroke(cr, 2, (i % 3 == 0 ? palette::kLeather : i % 3 == 1 ? palette::kGold : palette::kBlue).WithAlpha(0.25));
      cairo_new_path(cr);
    }
    out.Save(inside, "Sprites/Book/coverInside");
    place(inside, BookModel::kInside);
  }
  {
    // The spine is 48 pixels wide here, and its gold bands run from 4 to 44. They lie 60 and 120
    // pixels from the head and from the foot.
    ArtSurface spine = PaperTexture::Make(48, h, {palette::kLeatherDark, 0.08, 0.1, 0.2, 157});
    cairo_t* cr = spine.Cr();
    for (double y : {60.0, 120.0, h - 120.0, h - 60.0}) {
      cairo_move_to(cr, 4, y);
      cairo_line_to(cr, 44, y);
    }
    shapes::InkStroke(cr, 3, palette::kGold);
    out.Save(spine, "Sprites/Book/spine");
    place(spine, BookModel::kSpine);
  }
  // Adds the last part of the atlas, so it has to come before the save below.
  BookModel::PaintEdges(atlas);
  out.Save(atlas, "Sprites/Book/bookAtlas");
  DrawEndPages(out);
}

// Draws the first and last pages, which have the covers' size and not that of the level pages. The
// first is a right page, with its shade on the left, and the last is a left page.
void BookArt::DrawEndPages(ArtOutput& out) {
  const int w = layout::kAchiWidth, h = layout::kAchiHeight;
  // The page under the front cover: the book's title at the head, a flourish under it, and
  // the rest of the page left quiet for the book's buttons laid over it.
  {
    ArtSurface page = PageBase(w, h, false, 161);
    cairo_t* cr = page.Cr();
    TextPainter title({"Noto Serif Display", 40, true, false});
    TextPainter fitted = title.FittedTo(cr, "Glimmerdown", w - 140);
    fitted.AddPath(cr, "Glimmerdown", w / 2.0, 92, TextPainter::Align::kCentre);
    shapes::SetColour(cr, palette::kInk);
    cairo_fill(cr);
    // Two equal waves, each 90 pixels long, from -112 to -22 and from 22 to 112 around the middle.
    // The gap between them holds the star, which has a radius of 10. Both are collected in one
    // path and stroked together.
    for (const double x : {w / 2.0 - 112, w / 2.0 + 22}) {
      cairo_move_to(cr, x, 124);
      cairo_curve_to(cr, x + 30, 110, x + 60, 138, x + 90, 124);
    }
    shapes::InkStroke(cr, 2, palette::kInkSoft);
    cairo_new_path(cr);
    shapes::Star(cr, w / 2.0, 124, 10, 4, 5);
    shapes::FillGold(cr, 114, 134);
    cairo_new_path(cr);
    out.Save(page, "Sprites/Book/pageFront");
  }
  // The last page, in front of the back cover: a closing flourish.
  {
    ArtSurface page = PageBase(w, h, true, 162);
    cairo_t* cr = page.Cr();
    cairo_move_to(cr, w / 2.0 - 110, h / 2.0);
    cairo_curve_to(cr, w / 2.0 - 50, h / 2.0 - 40, w / 2.0 - 20, h / 2.0 + 40, w / 2.0, h / 2.0);
    cairo_curve_to(cr, w / 2.0 + 20, h / 2.0 - 40, w / 2.0 + 50, h / 2.0 + 40, w / 2.0 + 110, h / 2.0);
    shapes::InkStroke(cr, 2.5, palette::kInkSoft);
    cairo_new_path(cr);
    shapes::Star(cr, w / 2.0, h / 2.0 - 60, 16, 6, 5);
    // The gradient spans the star's own height, 16 pixels above and below its centre at h / 2 -
    // 60.
    shapes::FillGold(cr, h / 2.0 - 76, h / 2.0 - 44);
    out.Save(page, "Sprites/Book/pageBack");
  }
}

}  // namespace glimmer::art
