#pragma once

#include "platform/core/component.h"
#include "platform/core/math_types.h"

namespace glimmer {

class SceneObject;

// Tints a panel's background, the colour that fills the screen around the safe area.
class NotchColorChanger : public Component {
 public:
  SceneObject* backGround = nullptr;
  Color c = Color::FromBytes(227, 199, 177, 255);

 protected:
  void OnEnable() override;
};

}  // namespace glimmer
