#pragma once

#include <vector>

#include "backdrop.h"
#include "scene_item.h"

namespace glimmer::content {

enum class Layer { kSky, kWall, kGround };

// Where a kind of object may stand: its base between yMin and yMax, drawn smaller further back
// when `perspective` is set.
struct PlaceZone {
  double yMin = 0.0;
  double yMax = 350.0;
  bool perspective = true;
  Layer layer = Layer::kGround;
  double xMin = 10.0;
  double xMax = 470.0;
};

// A kind of object a scene has, or may gain as a difference.
struct Spawn {
  ItemShape shape = ItemShape::kRock;
  int minCount = 1;
  int maxCount = 1;
  PlaceZone zone;
  double minSize = 30.0;
  double maxSize = 40.0;
  int pool = 0;
  int accentPool = 0;
  bool changeable = true;
};

struct Scene {
  Backdrop backdrop;
  double horizon = 170.0;
  // Every object's size is multiplied by this (rooms show their furniture closer).
  double sizeScale = 1.0;
  std::vector<SceneItem> items;
  // Colour pools; items refer to them by index.
  std::vector<std::vector<Rgb>> pools;
  // Objects that may appear as an added difference.
  std::vector<Spawn> addable;
};

}  // namespace glimmer::content
