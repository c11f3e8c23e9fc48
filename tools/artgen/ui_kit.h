#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>

#include "art_surface.h"
#include "colour.h"
#include "icon_painter.h"

namespace glimmer::art {

// The shared look of the interface: parchment panels with ink borders and gold corners, round
// and wide buttons with gold rims, coins and stars. Other painters build on these so every
// screen speaks the same visual language.
class UiKit {
 public:
  using PathBuilder = std::function<void(cairo_t*)>;

  // Paints a blurred, offset silhouette of `path` under whatever is drawn next.
  static void DropShadow(ArtSurface& target, const PathBuilder& path, double dx, double dy,
                         int blur, double alpha);

  // A sheet of parchment with a double ink border and gold corner flourishes, drawn into
  // (x, y, w, h) of `target` (Cairo coordinates).
  static void Parchment(ArtSurface& target, double x, double y, double w, double h,
                        std::uint32_t seed, bool ornate = true);
  // A gold flourish for a corner; `quarter` turns it (0 top-left, 1 top-right, 2 bottom-right,
  // 3 bottom-left).
  static void GoldCorner(cairo_t* cr, double x, double y, double size, int quarter);

  // A round button `size` wide: gold rim, cream face; with a glyph if `icon` is given.
  static ArtSurface RoundButton(int size, const IconPainter::Icon* icon = nullptr,
                                bool switchedOff = false, const Colour& face = Colour::Hex(0xFFF3D6));
  // A pill-shaped wide button with a gold rim and a light face (the engine tints it).
  static ArtSurface WideButton(int width, int height, const Colour& face = Colour::Hex(0xFFF1D2));

  static void DrawCoin(cairo_t* cr, double cx, double cy, double radius);
  static void DrawStar(cairo_t* cr, double cx, double cy, double radius, bool full,
                       double rotation = 0.0);
  // A ribbon banner across (x, y, w, h) with folded tails, in `colour`.
  static void DrawBanner(cairo_t* cr, double x, double y, double w, double h, const Colour& colour);
};

}  // namespace glimmer::art
