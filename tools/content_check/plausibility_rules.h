#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scene_record.h"

namespace glimmer::content {

// The scene logic a level must keep: an object that another stands on, hangs from or sits in is
// never removed or moved from under it, and every object rests where its kind can (no flower in
// a pond, no tree in the sky, no cake in mid-air).
class PlausibilityRules {
 public:
  // Whether an object of `shape` (a shape name of the generator) may rest on `rest` (see
  // SceneRecord). Shapes the rules do not know may rest anywhere.
  static bool Allows(std::string_view shape, std::string_view rest);
  // Every broken rule of one level, each prefixed "level L: ".
  static std::vector<std::string> Check(int level, const SceneRecord& record);
};

}  // namespace glimmer::content
