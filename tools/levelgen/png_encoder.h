#pragma once

#include <cairo.h>

#include <string>

namespace glimmer::content {

// Writes an opaque Cairo surface (RGB24) as RGB PNG bytes whose rows use only the Sub and Up
// filters: the game decodes these pictures at every level load and thumbnail page, and
// unfiltering Paeth rows of 3-byte pixels costs libpng about half again as much, for files of
// the same size. False if the surface is not RGB24 or the encoder fails.
bool EncodeRgbPng(cairo_surface_t* surface, std::string* bytes);

}  // namespace glimmer::content
