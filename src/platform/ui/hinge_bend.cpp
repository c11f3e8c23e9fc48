#include "platform/ui/hinge_bend.h"

#include <cmath>

namespace glimmer {

Vector3 HingeBend::Deform(Vector3 p) const {
  constexpr float kRadians = 3.14159265358979f / 180.0f;
  const float a = angle * kRadians;
  const float k = length > 0 ? curl * kRadians / length : 0.0f;  // turn per unit of width
  const float s = p.x;
  const float theta = a + k * s;
  float x = 0, z = 0;
  if (std::fabs(k * s) < 1e-4f) {
    x = s * std::cos(a);
    z = s * std::sin(a);
  } else {
    // The arc's point at arc length s from the hinge.
    x = (std::sin(theta) - std::sin(a)) / k;
    z = (std::cos(a) - std::cos(theta)) / k;
  }
  const float height = p.z + lift;
  // The sheet's upward normal at s is (-sin theta, 0, cos theta).
  return {x - height * std::sin(theta), p.y, z + height * std::cos(theta)};
}

}  // namespace glimmer
