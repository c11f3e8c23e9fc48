/*
 * Collects the PNG files below a folder into one labelled grid picture for viewing them side by
 * side. The sorted file list fixes the sheet's size first, then each file gets a checkered cell,
 * its scaled picture and a caption; a file that fails to load keeps the cell and its name.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <string>

#include "art_surface.h"
#include "palette.h"
#include "shapes.h"

namespace glimmer::art {

// Returns false if no PNG is found, otherwise the result of saving. Both cell and columns must be
// positive.
bool ContactSheet::Write(const std::filesystem::path& folder, const std::filesystem::path& output,
                         int cell, int columns) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path());
  }
  // Directory iteration has no fixed order, so sorting keeps the layout the same between runs.
  std::sort(files.begin(), files.end());
  if (files.empty()) return false;
  const int label = 14;
  // Rounds up: 10 files in 4 columns give 13 / 4 = 3 rows.
  const int rows = static_cast<int>((files.size() + columns - 1) / columns);
  ArtSurface sheet(columns * (cell + 8), rows * (cell + label + 8), ArtSurface::Kind::kOpaque);
  cairo_t* cr = sheet.Cr();
  shapes::SetColour(cr, Colour::Hex(0x606060));
  cairo_paint(cr);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const int col = static_cast<int>(i) % columns;
    const int row = static_cast<int>(i) / columns;
    const double x0 = col * (cell + 8) + 4;
    const double y0 = row * (cell + label + 8) + 4;
    // Checkerboard shows where a picture is transparent.
    for (int cy = 0; cy < cell; cy += 8) {
      for (int cx = 0; cx < cell; cx += 8) {
        cairo_rectangle(cr, x0 + cx, y0 + cy, 8, 8);
        shapes::SetColour(cr, ((cx + cy) / 8) % 2 ? Colour::Hex(0xB8B8B8) : Colour::Hex(0xE8E8E8));
        cairo_fill(cr);
      }
    }
    auto picture = ArtSurface::LoadPng(files[i]);
    std::string name = std::filesystem::relative(files[i], folder).replace_extension().string();
    if (picture) {
      // The 1.0 keeps small pictures at their own size. In a cell of 128, a 1024x512 picture
      // scales by 0.125 to 128x64 and is centred 32 down.
      const double scale = std::min({1.0, static_cast<double>(cell) / picture->Width(),
                                     static_cast<double>(cell) / picture->Height()});
      cairo_save(cr);
      cairo_translate(cr, x0 + (cell - picture->Width() * scale) / 2,
                      y0 + (cell - picture->Height() * scale) / 2);
      cairo_scale(cr, scale, scale);
      cairo_set_source_surface(cr, picture->Surface(), 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      name.append(" ").append(std::to_string(picture->Width())).append("x").append(std::to_string(picture->Height()));
    }
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 9);
    cairo_move_to(cr, x0, y0 + cell + 11);
    shapes::SetColour(cr, palette::kWhite);
    // Allows about 5 pixels per character, so 25 for a cell of 128. Cutting from the front keeps
    // the file name and size.
    const std::size_t keep = static_cast<std::size_t>(cell / 5);
    if (name.size() > keep) name = "…" + name.substr(name.size() - keep);
    cairo_show_text(cr, name.c_str());
  }
  return sheet.SavePng(output);
}

}  // namespace glimmer::art
