/*
 * Holds a colour and the small arithmetic used to derive shades and compare colours.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace glimmer::content {

// A colour with channels 0..1, as Cairo takes them.
struct Rgb {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;

  // Takes 0xRRGGBB: 0xff8000 gives 1, about 0.502 and 0.
  static constexpr Rgb Hex(std::uint32_t value) {
    return Rgb{((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0,
               (value & 0xff) / 255.0};
  }
  Rgb Mix(const Rgb& other, double t) const {
    return Rgb{r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t};
  }
  // factor > 1 lightens towards white, < 1 darkens towards black.
  Rgb Shade(double factor) const {
    // A factor of 1.25 goes a quarter of the way to white; 2 or more gives white.
    if (factor >= 1.0) return Mix(Rgb{1, 1, 1}, std::min(1.0, factor - 1.0));
    return Rgb{r * factor, g * factor, b * factor};
  }
  // The result is squared, so compare it with a squared limit.
  double Distance(const Rgb& other) const {
    const double dr = r - other.r, dg = g - other.g, db = b - other.b;
    return dr * dr + dg * dg + db * db;
  }
  bool operator==(const Rgb&) const = default;
};

}  // namespace glimmer::content
