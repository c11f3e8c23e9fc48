/*
 * Turns a run of UTF-8 text into positioned glyphs and, from those, finds how far its ink reaches
 * above and below the baseline. Ink calls Shape, folds the glyph boxes into one top and one bottom
 * in font units, then scales both to pixels. Nothing is kept between calls.
 */
#include "platform/text/harfbuzz_run_shaper.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace glimmer {

std::vector<ShapedGlyph> HarfBuzzRunShaper::Shape(hb_font_t* font, std::string_view utf8,
                                                  std::string_view scriptTag, bool rightToLeft) {
  std::vector<ShapedGlyph> glyphs;
  if (font == nullptr || utf8.empty()) return glyphs;
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0,
                     static_cast<int>(utf8.size()));
  hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  const std::string tag(scriptTag);
  hb_buffer_set_script(buffer, hb_script_from_string(tag.c_str(), static_cast<int>(tag.size())));
  // Fills only what is still unset: the language, and the script when the tag is empty.
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    glyphs.push_back({infos[i].codepoint, infos[i].cluster, positions[i].x_advance,
                      positions[i].x_offset, positions[i].y_offset});
  }
  // infos and positions point into the buffer, so the glyphs are copied out first.
  hb_buffer_destroy(buffer);
  return glyphs;
}

HarfBuzzRunShaper::InkReach HarfBuzzRunShaper::Ink(hb_font_t* font, std::string_view utf8,
                                                   std::string_view scriptTag, int pixelSize, bool rightToLeft) {
  InkReach reach;
  if (font == nullptr) return reach;
  const unsigned unitsPerEm = hb_face_get_upem(hb_font_get_face(font));
  if (unitsPerEm == 0) return reach;
  int top = 0;  // font units, y upwards
  int bottom = 0;
  for (const ShapedGlyph& glyph : Shape(font, utf8, scriptTag, rightToLeft)) {
    hb_glyph_extents_t extents{};
    if (!hb_font_get_glyph_extents(font, glyph.glyphId, &extents)) continue;
    top = std::max(top, glyph.yOffset + extents.y_bearing);
    // Heights are negative with y upwards: a bearing of 700 and a height of -900 put the lower
    // edge at -200.
    bottom = std::min(bottom, glyph.yOffset + extents.y_bearing + extents.height);
  }
  const auto pixels = [&](int units) {
    // Rounds up so that a partly inked row counts: at 1000 units per em and 20 pixels, 710 units
    // make 14.2, so 15. The font's scale must equal its units per em.
    return static_cast<int>(std::ceil(static_cast<double>(units) * pixelSize / unitsPerEm));
  };
  reach.above = pixels(top);
  reach.below = pixels(-bottom);
  return reach;
}

}  // namespace glimmer
