/*
 * Sorts its keys by time once, on construction, so that each evaluation can find the two
 * neighbouring keys by binary search and blend between them.
 */
#include "platform/anim/color_gradient.h"

#include <algorithm>

namespace glimmer {

ColorGradient::ColorGradient(std::vector<ColorKey> keys) : keys_(std::move(keys)) {
  // Stable, so keys sharing a time keep their given order and can form a hard colour step.
  std::stable_sort(keys_.begin(), keys_.end(), [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
}

Color ColorGradient::Evaluate(float time) const {
  if (keys_.empty()) return Color::White();
  if (time <= keys_.front().time) return keys_.front().color;
  if (time >= keys_.back().time) return keys_.back().color;
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const ColorKey& k) { return t < k.time; });
  // The early returns guarantee a key on both sides. With keys at 0.2 and 0.6, time 0.3 gives f =
  // 0.25.
  const ColorKey& a = *(next - 1);
  const ColorKey& b = *next;
  const float span = b.time - a.time;
  const float f = span > 0 ? (time - a.time) / span : 1.0f;
  return {a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
          a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
}

}  // namespace glimmer
