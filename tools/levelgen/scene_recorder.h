#pragma once

#include "scene.h"
#include "scene_record.h"

namespace glimmer::content {

// Writes down what the plausibility rules look at: the scene's ground and water, and where each
// object rests before and after the level's changes.
class SceneRecorder {
 public:
  // The ground line and the water of a scene's backdrop, with no items.
  static SceneRecord Surroundings(const Scene& scene);
  // `changed` is `original` with the level's differences applied (same ids, added items last).
  static SceneRecord Record(const Scene& original, const Scene& changed);
  static bool Plausible(const Scene& original, const Scene& changed);
  // Where `item` must rest when placed at its base in `scene` from a zone of `layer`, or nullptr
  // when its kind cannot rest there (a flower in the lake).
  static const char* RestFor(const Scene& scene, const SceneItem& item, Layer layer,
                             bool perspective);
};

}  // namespace glimmer::content
