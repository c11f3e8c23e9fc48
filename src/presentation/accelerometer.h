#pragma once

#include <array>

#include "platform/core/component.h"

namespace glimmer {

class RectTransform;

// A picture that sways with the sideways tilt of the device: each frame it turns a little
// (2 % of the way) towards the tilt, about its z axis, and never beyond a quaternion z of +-0.3.
class Accelerometer : public Component {
 public:
  // Rotation quaternions (x, y, z, w).
  std::array<float, 4> org{0, 0, 0, 1};
  std::array<float, 4> target{0, 0, 0, 1};
  RectTransform* rectTransform = nullptr;

  // One frame's step from the current z angle (degrees) and the sideways acceleration (in g);
  // the angle to show, or the current one when the step would pass the limit.
  static float NextAngle(float currentDegrees, float sidewaysTilt, std::array<float, 4>* orgOut = nullptr,
                         std::array<float, 4>* targetOut = nullptr);

 protected:
  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace glimmer
