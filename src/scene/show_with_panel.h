#pragma once

#include <vector>

#include "platform/core/component.h"

namespace glimmer {

class SceneObject;

// Shows other objects (the level pictures' worlds and cameras) exactly while its panel is shown.
class ShowWithPanel : public Component {
 public:
  std::vector<SceneObject*> objects;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace glimmer
