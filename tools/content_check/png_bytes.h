#pragma once

#include <cairo.h>

#include <string_view>

namespace glimmer::content {

// Decodes PNG bytes held in memory (a bundle entry) into an image surface the caller destroys;
// on failure the surface carries an error status, as cairo_image_surface_create_from_png's does.
cairo_surface_t* DecodePngBytes(std::string_view bytes);

}  // namespace glimmer::content
