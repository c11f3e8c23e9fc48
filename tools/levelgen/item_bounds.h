#pragma once

#include "scene_item.h"

namespace glimmer::content {

// The pixels an item inks, as a box in picture pixels (x0, y0 inclusive; x1, y1 exclusive).
struct ItemBounds {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;

  static ItemBounds Of(const SceneItem& item);

  int Width() const { return x1 - x0; }
  int Height() const { return y1 - y0; }
  int Area() const { return Width() * Height(); }
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  ItemBounds Union(const ItemBounds& other) const;
  ItemBounds Grown(int margin) const { return {x0 - margin, y0 - margin, x1 + margin, y1 + margin}; }
  int OverlapArea(const ItemBounds& other) const;
};

}  // namespace glimmer::content
