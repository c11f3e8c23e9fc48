#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

namespace glimmer::art {

// Shaped text for the pictures: HarfBuzz lays out the glyphs (so Arabic joins and Latin kerns),
// Cairo draws them from the font that fontconfig picks for the family.
class TextPainter {
 public:
  enum class Align { kLeft, kCentre, kRight };

  struct Style {
    std::string family = "Noto Serif";
    double size = 24.0;
    bool bold = false;
    bool italic = false;
  };

  explicit TextPainter(Style style) : style_(std::move(style)) {}

  // Advance width of `text`.
  double Width(cairo_t* cr, std::string_view text) const;
  // Adds the outlines of `text` to the current path, baseline at y, aligned on x.
  void AddPath(cairo_t* cr, std::string_view text, double x, double y, Align align) const;
  // The largest size (not above the style's) at which `text` fits in `maxWidth`.
  TextPainter FittedTo(cairo_t* cr, std::string_view text, double maxWidth) const;

 private:
  Style style_;
};

}  // namespace glimmer::art
