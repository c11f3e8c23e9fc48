#include "platform/device/device_profile.h"

#include <array>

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

std::span<const DeviceProfile> DeviceProfile::All() { return Profiles(); }

const DeviceProfile& DeviceProfile::Default() { return Profiles()[0]; }

}  // namespace glimmer
