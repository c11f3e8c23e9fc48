#pragma once

#include <cairo.h>

#include <vector>

#include "difference_line.h"
#include "level_rng.h"
#include "scene.h"

namespace glimmer::content {

// Chooses the five differences of a level: real changes to objects of the scene (added,
// removed, recoloured, resized, moved or mirrored), each plainly visible, confined to its own
// rectangle, the five rectangles apart from each other.
class DifferencePlanner {
 public:
  // `original` is the scene as drawn in `originalPicture` (480 x 350). Fills `changed` and the
  // five lines for `level`; returns false if the scene offers no five fair differences.
  static bool Plan(int level, const Scene& original, cairo_surface_t* originalPicture,
                   LevelRng& rng, Scene* changed, std::vector<DifferenceLine>* lines);
};

}  // namespace glimmer::content
