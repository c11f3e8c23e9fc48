#pragma once

#include <cairo.h>

#include "scene_item.h"
#include "storybook_brush.h"

namespace glimmer::content {

// Draws one scene object at its place, size and orientation.
class ItemPainter {
 public:
  static void Paint(cairo_t* cr, const SceneItem& item);

 private:
  // One per theme; each draws the shapes of its theme and returns false for any other shape.
  static bool PaintCountryside(StorybookBrush& brush, const SceneItem& item);
  static bool PaintHome(StorybookBrush& brush, const SceneItem& item);
  static bool PaintSea(StorybookBrush& brush, const SceneItem& item);
  static bool PaintFaraway(StorybookBrush& brush, const SceneItem& item);
};

}  // namespace glimmer::content
