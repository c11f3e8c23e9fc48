#pragma once

#include <array>
#include <string_view>

#include "art_surface.h"

namespace glimmer::art {

// The language flags, one per country code of the language table, drawn from their geometry.
// Complex emblems are reduced to shapes that still read at button size. Codes that stand for a
// language rather than a country (my = Malayalam, jw = Javanese) use their country's flag with a
// small letter badge, so the two choices that share a flag can be told apart.
class FlagPainter {
 public:
  static constexpr int kWidth = 144;
  static constexpr int kHeight = 96;
  static constexpr std::array<std::string_view, 36> kCodes = {
      "uk", "us", "bd", "br", "cn", "cz", "de", "dk", "es", "fi", "fr", "gr",
      "hi", "hk", "id", "il", "it", "jp", "jw", "kr", "mx", "my", "nl", "no",
      "ph", "pl", "pt", "rs", "ru", "sa", "se", "th", "tr", "ua", "ur", "vn"};

  // The flag of `code`, with rounded corners, a soft cloth sheen and a thin ink edge.
  // An unknown code throws: every flag the game names must be drawn on purpose.
  static ArtSurface Paint(std::string_view code);

 private:
  static void PaintField(cairo_t* cr, std::string_view code, double w, double h);
};

}  // namespace glimmer::art
