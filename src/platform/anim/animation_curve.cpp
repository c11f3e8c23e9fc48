/*
 * Builds and reads a curve as a list of keys kept in order of time. The constructor sorts them and
 * AddKey inserts in place, because the binary search in Evaluate depends on that order. Evaluate
 * finds the keys around a time and lets ApplyInterpolation shape the way between them.
 */
#include "platform/anim/animation_curve.h"

#include <algorithm>

namespace glimmer {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so keys that share a time keep their given order; AddKey matches this by inserting
  // after its equals.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0, value}}); }

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
  return AnimationCurve({{startTime, startValue}, {endTime, endValue}});
}

void AnimationCurve::AddKey(Keyframe key) {
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                   [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, key);
}

float ApplyInterpolation(Interpolation interpolation, float fraction) {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  switch (interpolation) {
    case Interpolation::Stepped:
      return 0;
    case Interpolation::EaseInOut:
      return fraction * fraction * (3 - 2 * fraction);
    case Interpolation::Linear:
      break;
  }
  return fraction;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // First key after `time`; the one before it starts the segment.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  // Both neighbours exist, since the checks above leave a finite time strictly inside the keys.
  // Between (0, 10) and (2, 20), time 0.5 gives 12.5 when linear and 11.5625 with EaseInOut.
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float f = ApplyInterpolation(a.interpolation, (time - a.time) / span);
  return a.value + (b.value - a.value) * f;
}

}  // namespace glimmer
