/*
 * Turns text into glyph outlines on a cairo path. The style's font is selected on the context,
 * HarfBuzz shapes the text with that same font face, and the resulting glyphs are either measured
 * or shifted into place and added to the path. Measuring and drawing share the shaping step, so
 * alignment and fitting agree with what is drawn.
 */
#include "text_painter.h"

#include <cairo-ft.h>
#include <hb-ft.h>
#include <hb.h>

#include <vector>

namespace glimmer::art {

namespace {

struct ShapedRun {
  std::vector<cairo_glyph_t> glyphs;
  double width = 0.0;
};

void SelectFont(cairo_t* cr, const TextPainter::Style& style) {
  cairo_select_font_face(cr, style.family.c_str(),
                         style.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, style.size);
}

// Needs the font to be selected on cr already. If no face can be locked, the run stays empty with
// width 0, so nothing is drawn.
ShapedRun Shape(cairo_t* cr, std::string_view text, double size) {
  ShapedRun run;
  cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
  FT_Face face = cairo_ft_scaled_font_lock_face(scaled);
  if (face == nullptr) return run;
  hb_face_t* hb_face = hb_ft_face_create_referenced(face);
  hb_font_t* font = hb_font_create(hb_face);
  const unsigned upem = hb_face_get_upem(hb_face);
  // Using the em size as scale makes HarfBuzz answer in font units, converted below by size /
  // upem: at size 24 and 1000 units per em, an advance of 500 becomes 12.
  hb_font_set_scale(font, static_cast<int>(upem), static_cast<int>(upem));
  hb_ft_font_set_funcs(font);

  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0,
                     static_cast<int>(text.size()));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font, buffer, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  const double scale = size / upem;
  double pen = 0.0;
  for (unsigned i = 0; i < count; ++i) {
    cairo_glyph_t glyph;
    // After shaping, this field holds a glyph index in the face, no longer a character code.
    glyph.index = info[i].codepoint;
    glyph.x = pen + pos[i].x_offset * scale;
    // HarfBuzz measures y upwards and cairo downwards, hence the minus.
    glyph.y = -pos[i].y_offset * scale;
    run.glyphs.push_back(glyph);
    pen += pos[i].x_advance * scale;
  }
  run.width = pen;
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  hb_face_destroy(hb_face);
  // Each successful lock needs this unlock, made once the HarfBuzz objects using the face are
  // gone.
  cairo_ft_scaled_font_unlock_face(scaled);
  return run;
}

}  // namespace

double TextPainter::Width(cairo_t* cr, std::string_view text) const {
  cairo_save(cr);
  SelectFont(cr, style_);
  const double width = Shape(cr, text, style_.size).width;
  cairo_restore(cr);
  return width;
}

void TextPainter::AddPath(cairo_t* cr, std::string_view text, double x, double y,
                          Align align) const {
  cairo_save(cr);
  SelectFont(cr, style_);
  ShapedRun run = Shape(cr, text, style_.size);
  double start = x;
  if (align == Align::kCentre) start = x - run.width / 2;
  if (align == Align::kRight) start = x - run.width;
  for (cairo_glyph_t& glyph : run.glyphs) {
    glyph.x += start;
    glyph.y += y;
  }
  // The path survives the restore: cairo_restore keeps the current path.
  cairo_glyph_path(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
  cairo_restore(cr);
}

TextPainter TextPainter::FittedTo(cairo_t* cr, std::string_view text, double maxWidth) const {
  Style fitted = style_;
  const double width = Width(cr, text);
  // Width grows in proportion to size, so one division is enough: text 300 wide at size 24 with a
  // limit of 200 gets size 16. Text that already fits keeps its size.
  if (width > maxWidth && width > 0) fitted.size = style_.size * maxWidth / width;
  return TextPainter(fitted);
}

}  // namespace glimmer::art
