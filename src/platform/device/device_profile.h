#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/math_types.h"

namespace glimmer {

// A device the desktop runtime pretends to be: the screen in pixels (portrait) and the part of it
// that is safe from notches and rounded corners, from the lower-left corner.
struct DeviceProfile {
  std::string name;
  int width = 0;
  int height = 0;
  Rect safeArea;

  // The portrait shapes a screen may take (height over width): from the tablet's 4:3 to a tall
  // phone's 2.4. A window of another shape shows the nearest of them letterboxed.
  static constexpr float kWidestAspect = 4.0f / 3.0f;
  static constexpr float kTallestAspect = 2.4f;

  // "phone", "notch", "tablet", "phone2160"; nullopt for an unknown name.
  static std::optional<DeviceProfile> Find(std::string_view name);
  // The profile after `name` in All(), round to the first (the first for an unknown name).
  static const DeviceProfile& After(std::string_view name);

  // This device with its screen given the shape of a window of that size: the width stays, the
  // height follows the window's shape (kept between kWidestAspect and kTallestAspect), and the
  // edges cut off by notches and bars stay as many pixels as they are. A window within two of its
  // pixels of the device's own shape, or smaller than 1 pixel, leaves the profile as it is.
  DeviceProfile ShapedLike(int windowWidth, int windowHeight) const;
  static std::span<const DeviceProfile> All();
  static const DeviceProfile& Default();
};

}  // namespace glimmer
