/*
 * Paints the game's interface pictures with cairo and hands them to ArtOutput under extensionless
 * resource paths. DrawAll runs five groups in turn; they share no pictures or state, so a group
 * can change without touching the others. Inside a picture the order does matter: shadow or halo
 * first, then body, outline and details, because later paint covers earlier paint. The current
 * path lives on the cairo context, so it is emptied between steps to keep one shape out of the
 * next fill or stroke. Sizes and positions are pixels of the surface being drawn.
 */
#include "ui_art.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "icon_painter.h"
#include "palette.h"
#include "paper_texture.h"
#include "shapes.h"
#include "ui_kit.h"

namespace glimmer::art {

namespace {

constexpr double kPi = 3.14159265358979323846;
using Icon = IconPainter::Icon;

// Side of the square icon buttons. RoundButton derives its other measures from it: the rim radius
// is 112 * 0.44 = 49.28, which leaves 6.72 on each side for outline and shadow.
constexpr int kIconButton = 112;

// A scroll of paper between two wooden rollers.
ArtSurface Scroll(int width, int height, bool withLines, std::uint32_t seed) {
  ArtSurface scroll(width, height);
  cairo_t* cr = scroll.Cr();
  // For 440 x 300 this gives rollers 33 high and a sheet 378.4 x 267 at (30.8, 16.5). The sheet
  // thus ends at the middle of each roller, and the rollers, painted last, hide its straight top
  // and bottom edges.
  const double rollH = height * 0.11;
  const double sheetX = width * 0.07, sheetW = width * 0.86;
  const double sheetY = rollH * 0.5, sheetH = height - rollH;
  UiKit::DropShadow(scroll, [&](cairo_t* c) { cairo_rectangle(c, sheetX, sheetY, sheetW, sheetH); }, 0, 4, 6, 0.4);
  // Truncating and adding one makes the texture at least as large as the sheet: 378.4 becomes 379
  // and 267 becomes 268. Without the extra pixel the last fraction of the sheet would have no
  // paper behind it.
  ArtSurface paper = PaperTexture::Make(static_cast<int>(sheetW) + 1, static_cast<int>(sheetH) + 1,
                                        {palette::kPaper.Shade(1.03), 0.06, 0.07, 0.45, seed});
  // The sheet's long edges are slightly ragged, like old paper.
  cairo_move_to(cr, sheetX, sheetY);
  cairo_line_to(cr, sheetX + sheetW, sheetY);
  // Walks down the right edge in 21 points, shifting each by 2.5 times a hash. The hash is fed
  // just the seed and the step, so the shape of the edge depends on no other state.
  for (int i = 0; i <= 20; ++i) {
    const double y = sheetY + sheetH * i / 20.0;
    cairo_line_to(cr, sheetX + sheetW - 2.5 * shapes::Hash01(seed, static_cast<std::uint32_t>(i)), y);
  }
  cairo_line_to(cr, sheetX, sheetY + sheetH);
  // Comes back up the left edge, counting down so that the outline goes round the sheet without
  // crossing itself. The seed is raised by one so that this edge gets its own offsets instead of
  // repeating those of the right edge.
  for (int i = 20; i >= 0; --i) {
    const double y = sheetY + sheetH * i / 20.0;
    cairo_line_to(cr, sheetX + 2.5 * shapes::Hash01(seed + 1, static_cast<std::uint32_t>(i)), y);
  }
  cairo_close_path(cr);
  PaperTexture::FillPath(cr, paper, sheetX, sheetY);
  shapes::InkStroke(cr, 2.0, palette::kInkSoft);
  cairo_new_path(cr);
  if (withLines) {
    for (int i = 1; i <= 5; ++i) {
      // Spaces five lines at sixths of the stretch between the rollers. At height 300 the stretch
      // starts at 42.9 and is 214.2 long, so the lines run from y 78.6 to 221.4, clear of the
      // rollers, which end at 33 and begin at 267.
      const double y = sheetY + rollH * 0.8 + (sheetH - rollH * 1.6) * i / 6.0;
      cairo_move_to(cr, sheetX + sheetW * 0.1, y);
      cairo_line_to(cr, sheetX + sheetW * 0.9, y);
    }
    cairo_set_line_width(cr, 1.0);
    shapes::SetColour(cr, palette::kInkSoft.WithAlpha(0.25));
    cairo_stroke(cr);
  }
  for (double y : {0.0, height - rollH}) {
    // Roller: a cylinder of rolled paper with wooden knobs.
    shapes::RoundedRect(cr, sheetX - width * 0.02, y, sheetW + width * 0.04, rollH, rollH * 0.4);
    shapes::FillVertical(cr, y, y + rollH, palette::kPaperLight, palette::kPaperEdge);
    shapes::InkStroke(cr, 2.0, palette::kInk);
    cairo_new_path(cr);
    for (double side : {0.0, 1.0}) {
      // The knobs overlap the roller ends so that no gap shows. At width 440 the left knob spans x
      // 2.2 to 28.6 while the roller starts at 22; the right one ends at 437.8, still inside the
      // picture.
      const double kx = side == 0 ? sheetX - width * 0.065 : sheetX + sheetW + width * 0.005;
      shapes::RoundedRect(cr, kx, y + rollH * 0.12, width * 0.06, rollH * 0.76, rollH * 0.3);
      shapes::FillVertical(cr, y, y + rollH, palette::kWood.Shade(1.35), palette::kWoodDark);
      shapes::InkStroke(cr, 1.8, palette::kInk);
      cairo_new_path(cr);
    }
  }
  return scroll;
}

// Draws one branch from its foot at (cx, cy), rising to the left by `size`. `side` is a horizontal
// scale: 1 keeps that direction and -1 mirrors the branch to the right. It must not be 0, which
// would give cairo a matrix it cannot invert.
void Laurel(cairo_t* cr, double cx, double cy, double size, double side) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, side, 1);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, -size * 0.5, -size * 0.1, -size * 0.8, -size * 0.5, -size * 0.85, -size * 1.0);
  cairo_set_line_width(cr, size * 0.05);
  shapes::SetColour(cr, palette::kGreen.Shade(0.6));
  cairo_stroke(cr);
  for (int i = 0; i < 6; ++i) {
    // Leaves follow a formula that roughly tracks the stem, not the curve itself, so a change to
    // the stem needs a matching change here. With t at most 5/6, the last leaf sits at (-0.725,
    // -0.696) times `size`, short of the tip at (-0.85, -1).
    const double t = i / 6.0;
    const double x = -size * (0.1 + 0.75 * t), y = -size * (0.05 + 0.9 * t * t * 0.9 + 0.1 * t);
    // Saving per leaf keeps the shifts and turns from adding up from one leaf to the next. The
    // turn grows from -0.6 to about -1.27 radians, so leaves stand steeper towards the tip.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.6 - t * 0.8);
    shapes::Ellipse(cr, -size * 0.09, 0, size * 0.11, size * 0.045);
    shapes::SetColour(cr, palette::kGreen.Shade(1.0 + 0.1 * (i % 2)));
    cairo_fill_preserve(cr);
    shapes::InkStroke(cr, 1.0, palette::kGreen.Shade(0.5));
    cairo_new_path(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

// The two scenes of the how-to-play picture. `changed` draws the second one, which differs in a
// red door (instead of blue) and in the sun missing its face.
void HelpScene(cairo_t* cr, double x, double y, double w, double h, bool changed) {
  // The clip keeps the hills' outline and everything else inside the scene's rectangle, so that
  // two scenes can share one surface. It is lifted by the restore near the end.
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  // cairo_clip consumes the path, so the rectangle has to be laid again before the sky can fill
  // it.
  cairo_rectangle(cr, x, y, w, h);
  shapes::FillVertical(cr, y, y + h * 0.7, Colour::Hex(0x9FD3EE), Colour::Hex(0xE4F3F6));
  cairo_new_path(cr);
  // Hills.
  cairo_move_to(cr, x, y + h * 0.7);
  cairo_curve_to(cr, x + w * 0.3, y + h * 0.5, x + w * 0.6, y + h * 0.75, x + w, y + h * 0.6);
  cairo_line_to(cr, x + w, y + h);
  cairo_line_to(cr, x, y + h);
  cairo_close_path(cr);
  shapes::FillVertical(cr, y + h * 0.5, y + h, palette::kGreen.Shade(1.2), palette::kGreen.Shade(0.8));
  shapes::InkStroke(cr, 2, palette::kInk);
  cairo_new_path(cr);
  // Sun (with a smile in the original).
  const double sx = x + w * 0.82, sy = y + h * 0.22, sr = h * 0.1;
  cairo_new_sub_path(cr);
  cairo_arc(cr, sx, sy, sr, 0, 2 * kPi);
  shapes::FillRadial(cr, sx, sy, sr, palette::kGoldLight, palette::kGold);
  shapes::InkStroke(cr, 2, palette::kInk);
  cairo_new_path(cr);
  // First of the two differences. Positions are fractions of the scene's rectangle and do not
  // depend on `changed`; anything else made to depend on it would add a further difference to the
  // puzzle.
  if (!changed) {
    // Angles grow clockwise on screen because y points down, so going from 0.3 to pi - 0.3 passes
    // through the bottom of the circle and gives a smile rather than a frown.
    cairo_arc(cr, sx, sy + sr * 0.1, sr * 0.5, 0.3, kPi - 0.3);
    shapes::InkStroke(cr, 2, palette::kInk);
    cairo_new_path(cr);
    cairo_arc(cr, sx - sr * 0.35, sy - sr * 0.25, sr * 0.1, 0, 2 * kPi);
    // Starts the second eye as its own subpath; otherwise cairo_arc would first add a line from
    // the end of the first eye.
    cairo_new_sub_path(cr);
    cairo_arc(cr, sx + sr * 0.35, sy - sr * 0.25, sr * 0.1, 0, 2 * kPi);
    shapes::SetColour(cr, palette::kInk);
    cairo_fill(cr);
  }
  // House.
  const double hx = x + w * 0.22, hy = y + h * 0.42, hw = w * 0.3, hh = h * 0.34;
  cairo_rectangle(cr, hx, hy, hw, hh);
  shapes::SetColour(cr, palette::kCream);
  cairo_fill_preserve(cr);
  shapes::InkStroke(cr, 2, palette::kInk);
  cairo_new_path(cr);
  cairo_move_to(cr, hx - hw * 0.1, hy);
  cairo_line_to(cr, hx + hw / 2, hy - hh * 0.6);
  cairo_line_to(cr, hx + hw * 1.1, hy);
  cairo_close_path(cr);
  shapes::SetColour(cr, palette::kRed);
  cairo_fill_preserve(cr);
  shapes::InkStroke(cr, 2, palette::kInk);
  cairo_new_path(cr);
  // The door's top offset and height add up to the whole wall (0.45 + 0.55 = 1), so its foot
  // stands on the bottom of the house. Changing one of the two needs the other changed as well.
  cairo_rectangle(cr, hx + hw * 0.4, hy + hh * 0.45, hw * 0.22, hh * 0.55);
  // Second difference. The changed door's red is shaded by 0.85, so it still differs a little from
  // the plain red of the roof.
  shapes::SetColour(cr, changed ? palette::kRed.Shade(0.85) : palette::kBlue);
  cairo_fill_preserve(cr);
  shapes::InkStroke(cr, 2, palette::kInk);
  cairo_new_path(cr);
  cairo_rectangle(cr, hx + hw * 0.1, hy + hh * 0.2, hw * 0.2, hh * 0.22);
  shapes::SetColour(cr, palette::kGoldLight);
  cairo_fill_preserve(cr);
  shapes::InkStroke(cr, 2, palette::kInk);
  cairo_new_path(cr);
  // Tree.
  cairo_rectangle(cr, x + w * 0.66, y + h * 0.5, w * 0.03, h * 0.2);
  shapes::SetColour(cr, palette::kWood);
  cairo_fill_preserve(cr);
  shapes::InkStroke(cr, 2, palette::kInk);
  cairo_new_path(cr);
  cairo_new_sub_path(cr);
  // The crown reaches down to 0.44 + 0.12 = 0.56 of the height, while the trunk starts at 0.5.
  // Painting it after the trunk hides the trunk's top edge.
  cairo_arc(cr, x + w * 0.675, y + h * 0.44, h * 0.12, 0, 2 * kPi);
  shapes::SetColour(cr, palette::kGreen.Shade(0.9));
  cairo_fill_preserve(cr);
  shapes::InkStroke(cr, 2, palette::kInk);
  cairo_new_path(cr);
  cairo_restore(cr);
  // The border is stroked after the restore: under the clip, the outer half of its 3 pixel line
  // would be cut off.
  cairo_rectangle(cr, x, y, w, h);
  shapes::InkStroke(cr, 3, palette::kInk);
  cairo_new_path(cr);
}

// Takes the surface by value, so temporaries from UiKit and moved locals both arrive as a named
// object to pass on. The surface is released when the call ends, and a caller must not draw on a
// surface it has moved in here.
void Save(ArtOutput& out, ArtSurface surface, const std::string& path) { out.Save(surface, path); }

}  // namespace

void UiArt::DrawAll(ArtOutput& out) {
  DrawButtons(out);
  DrawPanels(out);
  DrawTokens(out);
  DrawEffects(out);
  DrawFrames(out);
}

void UiArt::DrawButtons(ArtOutput& out) {
  // The music switch shows a note and the effects switch a speaker; the resource names cross
  // over ("Sound" is the music switch), so each picture is drawn for the switch that uses it.
  const Icon note = Icon::kNote, speaker = Icon::kSpeaker;
  // RoundButton takes the icon by address, with null meaning no icon, which is why the icons are
  // held in named constants. The last argument adds the grey veil and slash of the "off" picture.
  Save(out, UiKit::RoundButton(kIconButton, &note, false), "Sprites/settingsSoundOn");
  Save(out, UiKit::RoundButton(kIconButton, &note, true), "Sprites/settingsSoundOff");
  Save(out, UiKit::RoundButton(kIconButton, &speaker, false), "Sprites/settingsMusicOn");
  Save(out, UiKit::RoundButton(kIconButton, &speaker, true), "Sprites/settingsMusicOff");
  const Icon zoomIn = Icon::kZoomIn, zoomOut = Icon::kZoomOut;
  Save(out, UiKit::RoundButton(kIconButton, &zoomIn), "Sprites/zoomIn");
  Save(out, UiKit::RoundButton(kIconButton, &zoomOut), "Sprites/zoomOut");

  // Pairs the last part of the resource path with its icon. The names must stay distinct, since
  // two equal ones would save two pictures under one path.
  const std::vector<std::pair<const char*, Icon>> buttons = {
      {"back", Icon::kBack}, {"home", Icon::kHome}, {"play", Icon::kPlay}, {"book", Icon::kBook},
      {"thumbs", Icon::kThumbs}, {"info", Icon::kInfo}, {"shop", Icon::kShop}, {"hint", Icon::kHint},
      {"close", Icon::kClose}, {"next", Icon::kNext}, {"previous", Icon::kPrevious},
      {"camera", Icon::kCamera}, {"snapshot", Icon::kSnapshot}, {"tvOn", Icon::kPowerOn},
      {"tvOff", Icon::kPowerOff}, {"share", Icon::kShare}, {"rate", Icon::kRate},
      {"quit", Icon::kQuit}, {"restart", Icon::kRestart}, {"circlesOn", Icon::kEyeOpen},
      {"circlesOff", Icon::kEyeClosed}, {"leaderboard", Icon::kTrophy},
      {"achievements", Icon::kMedal}, {"language", Icon::kGlobe}, {"yes", Icon::kYes},
      {"no", Icon::kNo}, {"settings", Icon::kSettings}, {"video", Icon::kVideo},
      {"notification", Icon::kBell}};
  for (const auto& [name, icon] : buttons) {
    // `icon` refers to the element inside the vector, so its address stays valid for the call. The
    // prefix is made a std::string because two character pointers cannot be joined with +.
    Save(out, UiKit::RoundButton(kIconButton, &icon), std::string("Sprites/UI/Buttons/") + name);
  }
  Save(out, UiKit::RoundButton(128), "Sprites/UI/buttonRound");
  Save(out, UiKit::WideButton(320, 96), "Sprites/UI/buttonWide");
  Save(out, UiKit::WideButton(200, 72), "Sprites/UI/buttonSmall");
  Save(out, UiKit::WideButton(320, 96, palette::kGreen.Shade(1.45)), "Sprites/UI/buttonWideGreen");

  // The watch-video button of the shop: a film icon, an arrow and a coin on a wide button. The
  // scene writes the reward ("+5") in the room left between the arrow and the coin, x 142..236.
  ArtSurface video = UiKit::WideButton(320, 100, palette::kGreen.Shade(1.45));
  // The row is centred on y 48, not 50. WideButton at height 100 has a top margin of 8 and a body
  // 80 high, since it leaves extra room below for the shadow, and 8 + 80 / 2 = 48.
  IconPainter::Draw(video.Cr(), Icon::kVideo, 62, 48, 64);
  cairo_t* cr = video.Cr();
  cairo_move_to(cr, 100, 48);
  cairo_line_to(cr, 133, 48);
  cairo_move_to(cr, 121, 38);
  cairo_line_to(cr, 134, 48);
  cairo_line_to(cr, 121, 58);
  shapes::InkStroke(cr, 5, palette::kInk);
  cairo_new_path(cr);
  // With radius 22 the coin's face starts at x 240, just right of the room kept for the reward
  // text. A larger coin, or one further left, would run into that text.
  UiKit::DrawCoin(cr, 262, 48, 22);
  shapes::Star(cr, 290, 30, 8, 3, 4);
  shapes::SetColour(cr, palette::kWhite);
  cairo_fill(cr);
  Save(out, std::move(video), "Sprites/shopVideoButton");
}

// Each picture has its own block, so its surfaces and names end before the next one starts. The
// numbers passed as seeds differ between the parchments, which lets their paper differ too.
void UiArt::DrawPanels(ArtOutput& out) {
  {
    ArtSurface panel(440, 560);
    // The sheet is placed with 10 pixels free at the left, top and right but 14 below, because
    // Parchment's shadow is shifted 5 down and blurred by 8. Paint that would fall outside the
    // surface is lost, so the margins have to allow for it.
    UiKit::Parchment(panel, 10, 10, 420, 536, 11);
    Save(out, std::move(panel), "Sprites/UI/panel");
  }
  {
    ArtSurface dialog(400, 260);
    UiKit::Parchment(dialog, 8, 8, 384, 240, 12);
    Save(out, std::move(dialog), "Sprites/UI/dialog");
  }
  {
    // The guide's speech bubble: rounded parchment with a tail at the lower left.
    ArtSurface bubble(400, 240);
    // One builder serves the shadow, the paper and both steps of the outline, so a change to the
    // bubble's shape reaches all four uses together.
    auto path = [](cairo_t* c) {
      shapes::RoundedRect(c, 10, 8, 380, 180, 40);
      cairo_move_to(c, 70, 180);
      cairo_curve_to(c, 66, 205, 50, 222, 28, 232);
      cairo_curve_to(c, 70, 228, 100, 212, 120, 186);
      cairo_close_path(c);
    };
    UiKit::DropShadow(bubble, path, 0, 4, 6, 0.4);
    cairo_t* cr = bubble.Cr();
    ArtSurface paper = PaperTexture::Make(400, 240, {palette::kCream, 0.03, 0.03, 0.0, 13});
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    path(cr);
    PaperTexture::FillPath(cr, paper, 0, 0);
    cairo_new_path(cr);
    // The outline is made on a surface of its own: the path is stroked 6 wide and then filled with
    // the CLEAR operator, which erases the stroke's inner half and leaves about 3 pixels outside
    // the shape. Done directly on the bubble, that fill would erase the paper as well.
    ArtSurface outline(400, 240);
    path(outline.Cr());
    shapes::InkStroke(outline.Cr(), 6, palette::kInk);
    cairo_new_path(outline.Cr());
    path(outline.Cr());
    cairo_set_operator(outline.Cr(), CAIRO_OPERATOR_CLEAR);
    cairo_fill(outline.Cr());
    bubble.Paste(outline, 0, 0);
    Save(out, std::move(bubble), "Sprites/UI/speechBubble");
  }
  {
    ArtSurface mask(460, 760);
    UiKit::Parchment(mask, 10, 10, 440, 736, 21);
    // A width of 340 from x 60 centres the banner on 230, the middle of the 460 wide mask. Its
    // tails hang lower than its band, down to 26 + 1.3 * 58 = 101.4, so content has to start below
    // that.
    UiKit::DrawBanner(mask.Cr(), 60, 26, 340, 58, palette::kBlue);
    Save(out, std::move(mask), "Sprites/infoMask");
  }
  {
    // How to play: the same little scene twice, with two differences to circle.
    ArtSurface help(400, 520);
    cairo_t* cr = help.Cr();
    // Both scenes need the same width and height, or they would differ in more than the two
    // intended places. They cover y 4 to 256 and 264 to 516, which leaves an 8 pixel gap and a
    // margin that holds the border's outer half.
    HelpScene(cr, 4, 4, 392, 252, false);
    HelpScene(cr, 4, 264, 392, 252, true);
    Save(out, std::move(help), "Sprites/infoHelp");
  }
  {
    ArtSurface mask(460, 640);
    UiKit::Parchment(mask, 10, 10, 440, 616, 31);
    UiKit::DrawBanner(mask.Cr(), 60, 26, 340, 58, palette::kGreen);
    cairo_t* cr = mask.Cr();
    // A little heap of coins under the banner.
    const double coins[][3] = {{180, 190, 26}, {230, 186, 28}, {280, 190, 26}, {205, 168, 26},
                               {255, 166, 27}, {230, 146, 28}};
    // Painted in array order, so the bottom row comes first and higher coins overlap lower ones.
    // The top coin starts at 146 - 28 = 118, below the banner's tails at 101.4.
    for (const auto& c : coins) UiKit::DrawCoin(cr, c[0], c[1], c[2]);
    Save(out, std::move(mask), "Sprites/shopMask");
  }
  {
    ArtSurface mask(460, 560);
    UiKit::Parchment(mask, 10, 10, 440, 536, 41);
    UiKit::DrawBanner(mask.Cr(), 60, 26, 340, 58, palette::kRed);
    IconPainter::Draw(mask.Cr(), Icon::kBell, 230, 130, 90);
    Save(out, std::move(mask), "Sprites/notificationMask");
  }
  {
    ArtSurface card(420, 260);
    // The gold corners are turned off here. The upper left one would take up about 12 to 50 in
    // both directions, where the bell centred on (52, 52) is drawn.
    UiKit::Parchment(card, 8, 8, 404, 240, 42, false);
    IconPainter::Draw(card.Cr(), Icon::kBell, 52, 52, 56);
    Save(out, std::move(card), "Sprites/UI/notificationPanel");
  }
  Save(out, Scroll(440, 300, true, 51), "Sprites/papirus");
  {
    ArtSurface scroll = Scroll(440, 300, false, 52);
    cairo_t* cr = scroll.Cr();
    // The laurel only: the completion panel puts the stars the player kept inside it.
    Laurel(cr, 200, 200, 110, 1);
    // Mirror image of the branch before it. With feet at x 200 and 240 the pair is symmetric about
    // 220, the middle of the scroll, and spreads to 106.5 and 333.5 at its tips.
    Laurel(cr, 240, 200, 110, -1);
    Save(out, std::move(scroll), "Sprites/papirusNoHints");
  }
  {
    ArtSurface banner(400, 110);
    UiKit::DrawBanner(banner.Cr(), 6, 14, 388, 64, palette::kRed);
    Save(out, std::move(banner), "Sprites/UI/banner");
  }
  {
    // The award popup: a ribbon medal on a small parchment card; the amount label goes right.
    ArtSurface popup(360, 220);
    UiKit::Parchment(popup, 8, 8, 344, 200, 61);
    IconPainter::Draw(popup.Cr(), Icon::kMedal, 100, 108, 150);
    cairo_t* cr = popup.Cr();
    for (int i = 0; i < 7; ++i) {
      // Spreads seven glints evenly over an ellipse around (100, 118). The 0.3 turns the whole
      // ring a little, so the first lands at about (174.5, 138.7) instead of level with the
      // centre.
      const double a = i * 2 * kPi / 7 + 0.3;
      shapes::Star(cr, 100 + 78 * std::cos(a), 118 + 70 * std::sin(a), 7, 2.5, 4);
      shapes::SetColour(cr, palette::kGold);
      cairo_fill(cr);
    }
    UiKit::DrawCoin(cr, 300, 150, 22);
    Save(out, std::move(popup), "Sprites/UI/awardPopup");
  }
}

void UiArt::DrawTokens(ArtOutput& out) {
  for (int size : {64, 32}) {
    ArtSurface coin(size, size);
    // The coin is raised by 3% because DrawCoin's edge reaches 1.07 radii below the centre. At
    // size 64 the centre is 30.08 and the radius 28.16, so the edge ends at about 60.2.
    UiKit::DrawCoin(coin.Cr(), size / 2.0, size / 2.0 - size * 0.03, size * 0.44);
    Save(out, std::move(coin), size == 64 ? "Sprites/UI/coin" : "Sprites/UI/coinSmall");
  }
  {
    ArtSurface pile(180, 120);
    const double coins[][3] = {{50, 92, 24}, {90, 96, 25}, {132, 92, 24}, {70, 72, 24},
                               {112, 72, 25}, {90, 50, 25}, {150, 60, 18}};
    for (const auto& c : coins) UiKit::DrawCoin(pile.Cr(), c[0], c[1], c[2]);
    Save(out, std::move(pile), "Sprites/UI/coinPile");
  }
  // Both entries deduce to std::pair<int, const char*>, as a braced list in a range-for needs one
  // element type. An entry with another type for the size would not compile.
  for (const auto& [size, name] : {std::pair{64, "star"}, std::pair{20, "starMini"}}) {
    ArtSurface full(size, size);
    // Centre and radius add up to the full height (0.54 + 0.46), so the circle around the star
    // just touches the bottom edge. A larger radius or a lower centre could cut it off.
    UiKit::DrawStar(full.Cr(), size / 2.0, size / 2.0 + size * 0.04, size * 0.46, true);
    Save(out, std::move(full), std::string("Sprites/UI/") + name);
    ArtSurface empty(size, size);
    // Same centre and radius as the full star, so the two pictures can be swapped without the star
    // moving.
    UiKit::DrawStar(empty.Cr(), size / 2.0, size / 2.0 + size * 0.04, size * 0.46, false);
    Save(out, std::move(empty), std::string("Sprites/UI/") + name + "Empty");
  }
  {
    ArtSurface badge(48, 48);
    cairo_t* cr = badge.Cr();
    cairo_arc(cr, 24, 24, 20, 0, 2 * kPi);
    shapes::FillRadial(cr, 18, 16, 28, palette::kRed.Shade(1.3), palette::kRed.Shade(0.8));
    shapes::InkStroke(cr, 3, palette::kCream);
    cairo_new_path(cr);
    // The dark ring covers radii 20.75 to 22.25 and so overlaps the outer part of the cream ring,
    // which covers 18.5 to 21.5. No gap shows between them, and both stay within the 24 available.
    cairo_arc(cr, 24, 24, 21.5, 0, 2 * kPi);
    shapes::InkStroke(cr, 1.5, palette::kInk);
    Save(out, std::move(badge), "Sprites/UI/badge");
  }
}

void UiArt::DrawEffects(ArtOutput& out) {
  {
    // The found-difference marker: a hand-drawn loop in red ink with a light halo, so it shows
    // on dark and light pictures alike. Stretched to each difference's box by the scene.
    ArtSurface ring(128, 128);
    ArtSurface halo(128, 128);
    shapes::WobblyEllipse(halo.Cr(), 64, 64, 52, 52, 3, 7);
    shapes::InkStroke(halo.Cr(), 12, palette::kCream.WithAlpha(0.9));
    // The halo has a surface of its own because the blur works on the whole surface; the red loop
    // is drawn after the paste and stays sharp.
    halo.Blur(4);
    ring.Paste(halo, 0, 0);
    cairo_t* cr = ring.Cr();
    // The stroke runs from -0.4 to a full turn plus 0.55, so its ends overlap by 0.95 radians, as
    // when a pen overshoots its start. The lighter stroke below repeats the same arguments to stay
    // in the middle of this one.
    shapes::WobblyEllipse(cr, 64, 64, 52, 52, 3, 7, -0.4, 2 * kPi + 0.55);
    shapes::InkStroke(cr, 6.5, Colour::Hex(0xD8412F));
    cairo_new_path(cr);
    shapes::WobblyEllipse(cr, 64, 64, 52, 52, 3, 7, -0.4, 2 * kPi + 0.55);
    shapes::InkStroke(cr, 2.0, Colour::Hex(0xFF8A62, 0.9));
    Save(out, std::move(ring), "Sprites/UI/circle");
  }
  {
    // The magnifier: a brass-rimmed lens (see-through) with a wooden handle to the lower right.
    ArtSurface glass(160, 160);
    const double cx = 66, cy = 66, r = 50;
    // Only the rim and handle cast a shadow: the lens itself must stay see-through.
    UiKit::DropShadow(glass, [&](cairo_t* c) {
      // The rule is set on the context passed in, since DropShadow fills the path there and not on
      // the glass. Even-odd turns the circles of radius 56 and 47 into a ring 9 wide; the handle
      // starts about 63 from the centre, outside that ring, so it cuts no hole in it.
      cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_arc(c, cx, cy, r + 6, 0, 2 * kPi);
      cairo_new_sub_path(c);
      cairo_arc(c, cx, cy, r - 3, 0, 2 * kPi);
      cairo_new_sub_path(c);
      cairo_move_to(c, cx + 45, cy + 45);
      cairo_line_to(c, 150, 150);
      cairo_line_to(c, 140, 158);
      cairo_line_to(c, cx + 36, cy + 52);
      cairo_close_path(c);
    }, 2, 4, 5, 0.4);
    cairo_t* cr = glass.Cr();
    cairo_save(cr);
    cairo_translate(cr, 0, 0);
    // Strokes one line three times, narrower each time: ink 20 wide, wood 15, highlight 5. That
    // leaves 2.5 of ink on either side. The first two strokes preserve the path for the next, and
    // the line starts within the rim's band so that no gap shows at the joint.
    cairo_move_to(cr, cx + 38, cy + 38);
    cairo_line_to(cr, 146, 146);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 20);
    shapes::SetColour(cr, palette::kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 15);
    shapes::SetColour(cr, palette::kWood);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 5);
    shapes::SetColour(cr, palette::kWood.Shade(1.4));
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    shapes::FillRadial(cr, cx - 18, cy - 18, r * 1.3, Colour::Hex(0xFFFFFF, 0.28), Colour::Hex(0xBFE3F2, 0.16));
    cairo_new_path(cr);
    cairo_new_sub_path(cr);
    // The rim is centred on radius 54: ink covers 48 to 60 and brass 50 to 58, leaving a 2 pixel
    // dark line on both sides.
    cairo_arc(cr, cx, cy, r + 4, 0, 2 * kPi);
    cairo_set_line_width(cr, 12);
    shapes::SetColour(cr, palette::kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 8);
    cairo_pattern_t* brass = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    cairo_pattern_add_color_stop_rgb(brass, 0, palette::kGoldLight.r, palette::kGoldLight.g, palette::kGoldLight.b);
    cairo_pattern_add_color_stop_rgb(brass, 0.5, palette::kGold.r, palette::kGold.g, palette::kGold.b);
    cairo_pattern_add_color_stop_rgb(brass, 1, palette::kGoldDark.r, palette::kGoldDark.g, palette::kGoldDark.b);
    cairo_set_source(cr, brass);
    cairo_stroke(cr);
    cairo_pattern_destroy(brass);
    cairo_new_sub_path(cr);
    // With y pointing down, 1.05 pi to 1.45 pi lies in the upper left quarter, the side where the
    // brass gradient starts with its lightest colour.
    cairo_arc(cr, cx, cy, r - 12, kPi * 1.05, kPi * 1.45);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 6);
    shapes::SetColour(cr, palette::kWhite.WithAlpha(0.75));
    cairo_stroke(cr);
    Save(out, std::move(glass), "Sprites/UI/magnifier");
  }
  {
    // Sparkle particle: a four-pointed glint over a soft glow.
    ArtSurface sparkle(32, 32);
    cairo_t* cr = sparkle.Cr();
    cairo_arc(cr, 16, 16, 15, 0, 2 * kPi);
    shapes::FillRadial(cr, 16, 16, 15, Colour::Hex(0xFFF6C8, 0.85), Colour::Hex(0xFFD65A, 0.0));
    cairo_new_path(cr);
    shapes::Star(cr, 16, 16, 15, 2.4, 4);
    shapes::SetColour(cr, palette::kWhite);
    cairo_fill(cr);
    // A shorter star turned by 45 degrees puts small rays between the four long ones.
    shapes::Star(cr, 16, 16, 8, 1.6, 4, kPi / 4);
    shapes::SetColour(cr, palette::kWhite.WithAlpha(0.8));
    cairo_fill(cr);
    Save(out, std::move(sparkle), "Sprites/UI/sparkle");
  }
  {
    // Fireworks particle: a white-hot core fading through warm colour.
    ArtSurface spark(32, 32);
    cairo_t* cr = spark.Cr();
    cairo_arc(cr, 16, 16, 15.5, 0, 2 * kPi);
    cairo_pattern_t* glow = cairo_pattern_create_radial(16, 16, 0, 16, 16, 15.5);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.18, 1, 0.95, 0.75, 0.95);
    cairo_pattern_add_color_stop_rgba(glow, 0.45, 1, 0.7, 0.3, 0.45);
    // The last stop is fully transparent and falls on the arc's own radius, so the particle fades
    // out with no visible rim.
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 1, 0.5, 0.2, 0);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    Save(out, std::move(spark), "Sprites/UI/firework");
  }
  {
    ArtSurface glow(64, 64);
    cairo_arc(glow.Cr(), 32, 32, 31, 0, 2 * kPi);
    shapes::FillRadial(glow.Cr(), 32, 32, 31, Colour::Hex(0xFFF4D0, 0.9), Colour::Hex(0xFFE08A, 0.0));
    Save(out, std::move(glow), "Sprites/UI/glow");
  }
}

// Frames are gold bands around a transparent opening. An outer and an inner rounded rectangle go
// into one path, and the even-odd rule fills just the area between them; both edges are then
// traced again for their separate outlines.
void UiArt::DrawFrames(ArtOutput& out) {
  {
    // Download progress bar: a gold frame around a see-through slot, and the fill that runs in it.
    ArtSurface frame(416, 56);
    cairo_t* cr = frame.Cr();
    shapes::RoundedRect(cr, 2, 2, 412, 52, 20);
    cairo_new_sub_path(cr);
    shapes::RoundedRect(cr, 8, 8, 400, 40, 16);
    // Without this rule the slot could be filled with gold too. The band is 6 wide, and the
    // opening of 400 x 40 with corner radius 16 matches the fill picture below, which therefore
    // fits at (8, 8).
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    shapes::FillGold(cr, 2, 54);
    cairo_new_path(cr);
    shapes::RoundedRect(cr, 2, 2, 412, 52, 20);
    shapes::InkStroke(cr, 2.5, palette::kInk);
    cairo_new_path(cr);
    shapes::RoundedRect(cr, 8, 8, 400, 40, 16);
    shapes::InkStroke(cr, 2, palette::kGoldDark);
    Save(out, std::move(frame), "Sprites/UI/progressFrame");
    ArtSurface fill(400, 40);
    cairo_t* f = fill.Cr();
    shapes::RoundedRect(f, 0, 0, 400, 40, 16);
    shapes::FillVertical(f, 0, 40, palette::kGreen.Shade(1.4), palette::kGreen.Shade(0.85));
    cairo_new_path(f);
    // Diagonal bands read as movement even while the bar stands still.
    cairo_save(f);
    shapes::RoundedRect(f, 0, 0, 400, 40, 16);
    cairo_clip(f);
    // Bands are 10 wide with gaps of 10 and lean 20 to the right. Starting at -1 gives the upper
    // left corner its band, whose top runs from x 0 to 10; whatever lies outside the bar is
    // removed by the clip.
    for (int i = -1; i < 22; ++i) {
      cairo_move_to(f, i * 20, 40);
      cairo_line_to(f, i * 20 + 10, 40);
      cairo_line_to(f, i * 20 + 30, 0);
      cairo_line_to(f, i * 20 + 20, 0);
      cairo_close_path(f);
    }
    shapes::SetColour(f, palette::kWhite.WithAlpha(0.16));
    cairo_fill(f);
    cairo_restore(f);
    shapes::RoundedRect(f, 6, 4, 388, 12, 6);
    shapes::SetColour(f, palette::kWhite.WithAlpha(0.35));
    cairo_fill(f);
    Save(out, std::move(fill), "Sprites/UI/progressFill");
  }
  // `border` is the distance from the picture's edge to the opening, so the opening measures w - 2
  // * border by h - 2 * border. For 152 x 110 with border 12 that is 128 x 86, twice a 64 x 43
  // flag.
  auto goldFrame = [&](int w, int h, double border, const std::string& path, bool glow) {
    ArtSurface frame(w, h);
    cairo_t* cr = frame.Cr();
    if (glow) {
      ArtSurface halo(w, h);
      // The glow is stroked from 0.2 to 1.4 borders in from the edge, before blurring. With border
      // 8 that is 1.6 to 11.2, so 3.2 pixels show inside the opening while the gold painted later
      // covers the rest of the band.
      shapes::RoundedRect(halo.Cr(), border * 0.8, border * 0.8, w - border * 1.6, h - border * 1.6, border);
      shapes::InkStroke(halo.Cr(), border * 1.2, Colour::Hex(0xFFE27A, 0.95));
      halo.Blur(static_cast<int>(border));
      frame.Paste(halo, 0, 0);
    }
    shapes::RoundedRect(cr, 1, 1, w - 2, h - 2, border);
    cairo_new_sub_path(cr);
    shapes::RoundedRect(cr, border, border, w - 2 * border, h - 2 * border, border * 0.4);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    shapes::FillGold(cr, 0, h);
    cairo_new_path(cr);
    shapes::RoundedRect(cr, 1, 1, w - 2, h - 2, border);
    shapes::InkStroke(cr, 2, palette::kInk);
    cairo_new_path(cr);
    shapes::RoundedRect(cr, border, border, w - 2 * border, h - 2 * border, border * 0.4);
    shapes::InkStroke(cr, 1.5, palette::kGoldDark);
    Save(out, std::move(frame), path);
  };
  goldFrame(424, 264, 12, "Sprites/UI/collageFrame", false);
  goldFrame(198, 164, 8, "Sprites/UI/thumbFrame", false);
  // Same size and border as thumbFrame, so the openings of the two pictures coincide.
  goldFrame(198, 164, 8, "Sprites/UI/thumbHighlight", true);
  // Drawn at twice its size around a 64 x 43 flag.
  goldFrame(152, 110, 12, "Sprites/UI/flagHighlight", true);
  goldFrame(480, 350, 6, "Sprites/UI/levelFrame", false);
}

}  // namespace glimmer::art
