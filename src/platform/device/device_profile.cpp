#include "platform/device/device_profile.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace glimmer {

namespace {

DeviceProfile FullScreen(std::string name, int width, int height) {
  return {std::move(name), width, height,
          Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}};
}

const std::array<DeviceProfile, 4>& Profiles() {
  static const std::array<DeviceProfile, 4> profiles = {
      FullScreen("phone", 1080, 1920),
      // A notch at the top and a gesture bar at the bottom.
      DeviceProfile{"notch", 1080, 2340, Rect{0, 60, 1080, 2340 - 80 - 60}},
      FullScreen("tablet", 1536, 2048),
      FullScreen("phone2160", 1080, 2160),
  };
  return profiles;
}

}  // namespace

std::optional<DeviceProfile> DeviceProfile::Find(std::string_view name) {
  for (const DeviceProfile& profile : Profiles()) {
    if (profile.name == name) return profile;
  }
  return std::nullopt;
}

const DeviceProfile& DeviceProfile::After(std::string_view name) {
  const auto& profiles = Profiles();
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    if (profiles[i].name == name) return profiles[(i + 1) % profiles.size()];
  }
  return profiles[0];
}

DeviceProfile DeviceProfile::ShapedLike(int windowWidth, int windowHeight) const {
  if (windowWidth < 1 || windowHeight < 1 || width < 1) return *this;
  const float aspect = std::clamp(static_cast<float>(windowHeight) / static_cast<float>(windowWidth),
                                  kWidestAspect, kTallestAspect);
  const int shapedHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * aspect)));
  // A window's shape is known to a window pixel or two (its sides are whole pixels): that close to
  // the device's own shape, it is that shape.
  const float screenPixelsPerWindowPixel = static_cast<float>(width) / static_cast<float>(windowWidth);
  if (std::abs(shapedHeight - height) <= 2 * screenPixelsPerWindowPixel) return *this;
  DeviceProfile shaped = *this;
  shaped.height = shapedHeight;
  // The notch and the gesture bar keep their pixels; the safe area takes what the height gains or loses.
  const float top = static_cast<float>(height) - (safeArea.y + safeArea.height);
  shaped.safeArea.height = std::max(0.0f, static_cast<float>(shaped.height) - safeArea.y - top);
  return shaped;
}

std::span<const DeviceProfile> DeviceProfile::All() { return Profiles(); }

const DeviceProfile& DeviceProfile::Default() { return Profiles()[0]; }

}  // namespace glimmer
