#pragma once

#include <hb.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace glimmer {

struct ShapedGlyph {
  std::uint32_t glyphId = 0;
  std::uint32_t cluster = 0;  // byte offset of the glyph's text in the UTF-8 input
  std::int32_t xAdvance = 0;  // font units at the font's scale
  std::int32_t xOffset = 0;
  std::int32_t yOffset = 0;
};

// Shapes one run through HarfBuzz the way SDL_ttf does for our runs (same face, script tag and
// direction). The layout uses it for ink that reaches above a face's ascent, which SDL_ttf's
// measurements do not tell apart from ink below its descent.
class HarfBuzzRunShaper {
 public:
  static std::vector<ShapedGlyph> Shape(hb_font_t* font, std::string_view utf8,
                                        std::string_view scriptTag, bool rightToLeft = false);
  // How far the run's ink reaches above and below the baseline, in whole pixels at `pixelSize`
  // (em size); 0 for a side it does not reach.
  struct InkReach {
    int above = 0;
    int below = 0;
  };
  static InkReach Ink(hb_font_t* font, std::string_view utf8, std::string_view scriptTag, int pixelSize,
                      bool rightToLeft = false);
};

}  // namespace glimmer
