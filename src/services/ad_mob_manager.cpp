#include "services/ad_mob_manager.h"

#include "platform/core/log.h"

namespace glimmer {

void AdMobManager::ShowRewardedVideo() {
  // No ad network is wired in yet, so no video is ever loaded.
  if (!videoLoaded_) Log::Info("no rewarded video is loaded");
}

}  // namespace glimmer
