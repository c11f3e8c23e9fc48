#pragma once

#include <string>

namespace glimmer {

// One camera the platform offers: its name as the player would know it and whether it looks at
// the player (a front camera's preview is mirrored so it moves like a mirror image).
struct CameraDevice {
  std::string name;
  bool isFrontFacing = false;
  // Where the platform captures from: a V4L2 device node, or empty for the test picture.
  std::string source;
};

}  // namespace glimmer
