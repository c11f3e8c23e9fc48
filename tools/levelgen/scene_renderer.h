#pragma once

#include <cairo.h>

#include "scene.h"

namespace glimmer::content {

// Paints a whole scene (backdrop, then objects in paint order) onto the 480 x 350 picture whose
// top-left corner is the origin of `cr`.
class SceneRenderer {
 public:
  static void Render(cairo_t* cr, const Scene& scene);
  // Renders the block (left, top) of the picture into a new RGB24 surface of width x height.
  static cairo_surface_t* RenderBlock(const Scene& scene, int left, int top, int width, int height);
};

}  // namespace glimmer::content
