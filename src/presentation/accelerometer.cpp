/*
 * Turns the device's sideways acceleration into a small z rotation each frame. OnFrame feeds the
 * current angle through NextAngle and writes the result back, so the transform itself carries the
 * state from frame to frame.
 */
#include "presentation/accelerometer.h"

#include <cmath>

#include "platform/core/rect_transform.h"
#include "platform/core/scene_object.h"
#include "platform/device/input.h"

namespace glimmer {

namespace {

constexpr float kDegrees = 180.0f / 3.14159265358979f;
constexpr float kBlend = 0.02f;
constexpr float kLimit = 0.3f;

}  // namespace

void Accelerometer::OnCreate() {
  if (!rectTransform) rectTransform = &Object().Transform();
}

float Accelerometer::NextAngle(float currentDegrees, float sidewaysTilt, std::array<float, 4>* orgOut,
                               std::array<float, 4>* targetOut) {
  // The 2D placement turns only about z: its quaternion is (0, 0, sin a/2, cos a/2).
  const float half = currentDegrees / kDegrees / 2;
  const std::array<float, 4> current{0, 0, std::sin(half), std::cos(half)};
  std::array<float, 4> o = current;
  // Only z is replaced, so this is no unit quaternion and the blend must be normalised. From angle
  // 0 with tilt 0.5, z becomes 0.01 and the result is about 1.15 degrees.
  o[2] = sidewaysTilt;
  std::array<float, 4> t{};
  float length = 0;
  for (int i = 0; i < 4; ++i) {
    t[i] = current[i] + (o[i] - current[i]) * kBlend;
    length += t[i] * t[i];
  }
  length = std::sqrt(length);
  if (length > 0) {
    for (float& v : t) v /= length;
  }
  if (orgOut) *orgOut = o;
  if (targetOut) *targetOut = t;
  // A z of 0.3 is a turn of about 35 degrees. The negated test also catches NaN, which keeps the
  // current angle.
  if (!(t[2] > -kLimit && t[2] < kLimit)) return currentDegrees;
  return 2 * std::atan2(t[2], t[3]) * kDegrees;
}

void Accelerometer::OnFrame() {
  if (!rectTransform) return;
  rectTransform->localEulerAngles.z =
      NextAngle(rectTransform->localEulerAngles.z, Input::acceleration().x, &org, &target);
}

}  // namespace glimmer
