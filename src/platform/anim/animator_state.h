#pragma once

#include <memory>
#include <string>

namespace glimmer {

class AnimationClip;

// A state of an animator controller: the clip it plays and how fast. A negative speed plays the
// clip backwards, starting from its end.
struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // none: an empty state that lasts one second
  float speed = 1;
  // When set, the value of this float parameter multiplies the speed (e.g. "AnimationSpeed").
  std::string speedParameter;

  AnimatorState& Speed(float value) {
    speed = value;
    return *this;
  }
  AnimatorState& SpeedParameter(std::string parameter) {
    speedParameter = std::move(parameter);
    return *this;
  }
};

}  // namespace glimmer
