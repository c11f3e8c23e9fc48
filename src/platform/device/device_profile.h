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

  // "phone", "notch", "tablet", "phone2160"; nullopt for an unknown name.
  static std::optional<DeviceProfile> Find(std::string_view name);
  static std::span<const DeviceProfile> All();
  static const DeviceProfile& Default();
};

}  // namespace glimmer
