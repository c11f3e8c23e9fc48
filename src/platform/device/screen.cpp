/*
 * Keeps the screen's size, safe area and orientation in step: each accepted change goes through
 * SetSize(), which also passes the new size to Camera.
 */
#include "platform/device/screen.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/ui/camera.h"

namespace glimmer {

void Screen::Apply(const DeviceProfile& profile) {
  SetSize(profile.width, profile.height, profile.safeArea);
  // SetSize() clears the name, so it has to be set afterwards.
  profileName_ = profile.name;
}

void Screen::SetSize(int width, int height, Rect safeArea) {
  if (width < 1 || height < 1) {
    Log::Warning("Screen: refused size ", width, " x ", height);
    return;
  }
  width_ = width;
  height_ = height;
  const float x0 = std::clamp(safeArea.x, 0.0f, static_cast<float>(width));
  const float y0 = std::clamp(safeArea.y, 0.0f, static_cast<float>(height));
  // Clamping from x0 upward keeps the width from going negative; x = -20 with width 100 leaves 0
  // to 80.
  const float x1 = std::clamp(safeArea.x + safeArea.width, x0, static_cast<float>(width));
  const float y1 = std::clamp(safeArea.y + safeArea.height, y0, static_cast<float>(height));
  safeArea_ = {x0, y0, x1 - x0, y1 - y0};
  orientation_ = height >= width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
  profileName_.clear();
  Camera::SetScreenSize(width, height);
}

void Screen::Reset() { Apply(DeviceProfile::Default()); }

}  // namespace glimmer
