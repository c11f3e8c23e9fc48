#pragma once

#include <string>

#include "platform/core/math_types.h"
#include "platform/device/device_profile.h"

namespace glimmer {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The device screen as the game sees it: its size in pixels and its safe area. On the desktop it
// is the chosen device profile, reshaped when the window that shows it is (DeviceProfile::ShapedLike).
class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  // x, y, width, height in pixels from the lower-left corner.
  static Rect safeArea() { return safeArea_; }
  static ScreenOrientation orientation() { return orientation_; }
  static const std::string& profileName() { return profileName_; }

  // Sizes below 1 pixel are refused; the safe area is clipped to the screen. Cameras follow.
  static void Apply(const DeviceProfile& profile);
  static void SetSize(int width, int height, Rect safeArea);
  // Back to the default profile (tests build several screens in one process).
  static void Reset();

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
  static inline Rect safeArea_{0, 0, 1080, 1920};
  static inline ScreenOrientation orientation_ = ScreenOrientation::Portrait;
  static inline std::string profileName_ = "phone";
};

}  // namespace glimmer
