#pragma once

#include <algorithm>
#include <cstdint>

namespace glimmer::art {

// A colour with channels 0..1 as Cairo takes them, plus the handful of blends the painters use.
struct Colour {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
  double a = 1.0;

  static constexpr Colour Hex(std::uint32_t rgb, double alpha = 1.0) {
    return Colour{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0,
                  alpha};
  }
  constexpr Colour WithAlpha(double alpha) const { return Colour{r, g, b, alpha}; }
  constexpr Colour Mix(const Colour& other, double t) const {
    return Colour{r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
                  a + (other.a - a) * t};
  }
  // Above 1 lightens towards white, below 1 darkens towards black.
  constexpr Colour Shade(double factor) const {
    if (factor >= 1.0) return Mix(Colour{1, 1, 1, a}, std::min(1.0, factor - 1.0));
    return Colour{r * factor, g * factor, b * factor, a};
  }
  // The old-photograph tone of this colour: luminance mapped onto a brown ramp.
  constexpr Colour Sepia() const {
    const double y = 0.299 * r + 0.587 * g + 0.114 * b;
    return Colour{std::min(1.0, y * 1.07 + 0.08), std::min(1.0, y * 0.93 + 0.05),
                  std::min(1.0, y * 0.72 + 0.02), a};
  }
};

}  // namespace glimmer::art
