#pragma once

#include <vector>

#include "platform/core/math_types.h"

namespace glimmer {

struct ColorKey {
  float time = 0;  // 0..1
  Color color;
};

// Colours blended linearly between keys over 0..1; white when it has no keys.
class ColorGradient {
 public:
  ColorGradient() = default;
  explicit ColorGradient(std::vector<ColorKey> keys);
  static ColorGradient Between(Color start, Color end) { return ColorGradient({{0, start}, {1, end}}); }

  Color Evaluate(float time) const;
  bool Empty() const { return keys_.empty(); }

 private:
  std::vector<ColorKey> keys_;
};

}  // namespace glimmer
