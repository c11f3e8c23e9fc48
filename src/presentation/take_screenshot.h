#pragma once

#include <filesystem>

#include "platform/core/component.h"

namespace glimmer {

// The space key saves a screenshot at three times the screen's resolution into the player's
// data directory as "Screenshot" + number + ".png", the numbers going on from the last file there.
class TakeScreenshot : public Component {
 public:
  static constexpr int kScale = 3;

  int screenshotCount = 0;

  // The first number with no screenshot file in `folder`.
  static int NextFreeNumber(const std::filesystem::path& folder);

 protected:
  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace glimmer
