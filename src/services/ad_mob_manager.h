#pragma once

#include "platform/core/component.h"

namespace glimmer {

// Rewarded videos that pay coins.
class AdMobManager : public Component {
 public:
  // Shows a rewarded video when one is loaded.
  void ShowRewardedVideo();
  bool IsRewardedVideoLoaded() const { return videoLoaded_; }

 private:
  bool videoLoaded_ = false;
};

}  // namespace glimmer
