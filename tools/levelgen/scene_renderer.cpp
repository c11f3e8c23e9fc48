/*
 * Paints a scene back to front inside a clip of the picture's size, either onto a given context or
 * as one block in a surface of its own.
 */
#include "scene_renderer.h"

#include <algorithm>
#include <vector>

#include "backdrop_painter.h"
#include "item_painter.h"

namespace glimmer::content {

void SceneRenderer::Render(cairo_t* cr, const Scene& scene) {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, 480, 350);
  cairo_clip(cr);
  BackdropPainter::Paint(cr, scene.backdrop);
  std::vector<const SceneItem*> inOrder;
  for (const SceneItem& item : scene.items) inOrder.push_back(&item);
  // Stable, so items of equal order keep their place in the scene's list.
  std::stable_sort(inOrder.begin(), inOrder.end(),
                   [](const SceneItem* a, const SceneItem* b) { return a->order < b->order; });
  for (const SceneItem* item : inOrder) ItemPainter::Paint(cr, *item);
  cairo_restore(cr);
}

cairo_surface_t* SceneRenderer::RenderBlock(const Scene& scene, int left, int top, int width,
                                            int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  // Picture point (left, top) lands on the surface's pixel (0, 0).
  cairo_translate(cr, -left, -top);
  Render(cr, scene);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  // The caller owns the surface and must destroy it.
  return surface;
}

}  // namespace glimmer::content
