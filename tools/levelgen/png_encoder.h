#pragma once

#include <cairo.h>

#include <string>

namespace glimmer::content {

// Writes an opaque Cairo surface (RGB24) as RGB PNG bytes whose rows all use the Sub filter: the
// game decodes these pictures at every level load and thumbnail page, and unfiltering Paeth rows
// of 3-byte pixels costs libpng about half again as much. Sub alone also packs the painted
// pictures about 2 % smaller than libpng's per-row choice between Sub and Up, at the same speed.
// False if the surface is not RGB24 or the encoder fails.
bool EncodeRgbPng(cairo_surface_t* surface, std::string* bytes);

}  // namespace glimmer::content
