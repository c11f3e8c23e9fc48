/*
 * Carries a reward from the video client to the player's coins in two steps. OnFirstFrame finds
 * the game controller, registers handlers with the client and requests a first video. The handlers
 * set flags and switch the watch button, and OnFrame pays out once rewardPlayer is set. Closing a
 * video requests the next one, and OnDisable withdraws the handlers.
 */
#include "services/ad_mob_manager.h"
#include "game/coin_gain_text.h"

#include <algorithm>

#include "game/game_manager.h"
#include "platform/core/scene_object.h"
#include "platform/services/rewarded_video_client.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "services/firebase_manager.h"

namespace glimmer {

void AdMobManager::OnFirstFrame() {
  // 1. The game controller sits above this manager.
  for (SceneObject* object = &Object(); object && !gManager; object = object->Parent()) {
    // The search starts at this object and climbs through its parents, stopping at the first
    // controller found.
    gManager = object->GetComponent<GameManager>();
  }
  if (gManager) gManager->SetAdMob(this);
  // 2.
  rewardBasedVideo = RewardedVideoClient::Installed();
  // 3.
  if (rewardBasedVideo && !rewardBasedEventHandlersSet) {
    RewardedVideoClient::Handlers handlers;
    // Each handler captures this manager by pointer, which is why OnDisable has to remove them
    // before the manager can go away.
    handlers.loaded = [this] { HandleRewardBasedVideoLoaded(); };
    handlers.failedToLoad = [this](const std::string& reason) { HandleRewardBasedVideoFailedToLoad(reason); };
    handlers.rewarded = [this](double value) { HandleRewardBasedVideoRewarded(value); };
    handlers.closed = [this] { HandleRewardBasedVideoClosed(); };
    handlers.leftApplication = [this] { HandleRewardBasedVideoLeftApplication(); };
    handlersId_ = rewardBasedVideo->AddHandlers(std::move(handlers));
    rewardBasedEventHandlersSet = true;
  }
  // 4.
  RequestRewardBasedVideo();
  // 5. The outcome of the request comes with a later frame, so these do not undo it.
  rewardVideoReady = false;
  rewardPlayer = false;
}

void AdMobManager::RequestRewardBasedVideo() {
  if (rewardBasedVideo) rewardBasedVideo->Load(videoAdUnitId);
}

void AdMobManager::ShowRewardBasedVideo() {
  // A request made before a video has loaded is silently ignored.
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
}

void AdMobManager::ShowWatchButton(bool show) {
  if (gManager && gManager->watchAdButton) gManager->watchAdButton->Object().SetActive(show);
}

void AdMobManager::HandleRewardBasedVideoLoaded() {
  ShowWatchButton(true);
  rewardVideoReady = true;
}

void AdMobManager::HandleRewardBasedVideoFailedToLoad(const std::string& /*reason*/) {
  rewardVideoReady = false;
  ShowWatchButton(false);
}

void AdMobManager::HandleRewardBasedVideoRewarded(double rewardAmount) {
  // An amount that is no number leaves the previous one.
  if (rewardAmount == rewardAmount) amount = rewardAmount;
  // Only notes the reward; the coins change in OnFrame, so the client's callback never touches the
  // saved game.
  rewardPlayer = true;
  ShowWatchButton(false);
}

void AdMobManager::HandleRewardBasedVideoClosed() {
  // Runs whether or not a reward was granted. It leaves rewardPlayer alone, so a reward still
  // waiting for its frame is not lost.
  rewardVideoReady = false;
  ShowWatchButton(false);
  RequestRewardBasedVideo();
}

void AdMobManager::HandleRewardBasedVideoLeftApplication() {
  if (gManager) {
    if (FirebaseManager* analytics = gManager->GetFirebase()) analytics->LogFirebaseEvent("REWARD_VIDEO_AD_CLICK");
  }
}

void AdMobManager::OnFrame() {
  // Without a controller the flag stays set, so the reward waits instead of vanishing.
  if (!rewardPlayer || !gManager) return;
  // Truncated toward zero; an absurd amount from the network is held to a sane range first.
  const int n = static_cast<int>(std::clamp(amount, -1e6, 1e6));
  gManager->coins += n;
  gManager->adMobReward = n;
  if (watchAddText) watchAddText->text = CoinGainText(gManager->adMobReward);
  // Saved after the coins are added, so that the stored settings include the reward.
  gManager->SaveSettings();
  rewardVideoReady = false;
  // Clearing the flag is what keeps one reward from being paid again on the next frame.
  rewardPlayer = false;
}

void AdMobManager::OnDisable() {
  // A zero id means nothing is registered, so a second disable removes nothing.
  if (rewardBasedVideo && handlersId_ != 0) {
    rewardBasedVideo->RemoveHandlers(handlersId_);
    handlersId_ = 0;
  }
}

}  // namespace glimmer
