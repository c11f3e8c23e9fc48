#pragma once

#include <string>

#include "platform/core/component.h"

namespace glimmer {

class GameManager;
class TextLabel;
class RewardedVideoClient;

// Rewarded videos that pay coins: one video is loaded ahead, the watch-video button shows only
// while one is loaded, and a granted reward is credited on the next frame.
class AdMobManager : public Component {
 public:
  bool rewardBasedEventHandlersSet = false;
  RewardedVideoClient* rewardBasedVideo = nullptr;
  GameManager* gManager = nullptr;
  TextLabel* watchAddText = nullptr;
  static inline bool rewardVideoReady = false;
  bool rewardPlayer = false;
  double amount = 5;
  std::string videoAdUnitId = "glimmerdown-rewarded-video";

  void RequestRewardBasedVideo();
  void ShowRewardBasedVideo();

  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& reason);
  void HandleRewardBasedVideoRewarded(double rewardAmount);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void ShowWatchButton(bool show);

  int handlersId_ = 0;
};

}  // namespace glimmer
