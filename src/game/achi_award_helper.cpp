/*
 * Each enabling starts the award sound, if effects are on, and a countdown that deactivates the
 * parent; disabling cancels both.
 */
#include "game/achi_award_helper.h"

#include "game/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"

namespace glimmer {

void AchiAwardHelper::OnEnable() {
  if (GameManager::SFX_ON == 1 && achiAudio) {
    achiAudio->Stop();
    achiAudio->Play();
  }
  StartRoutine(CloseLater());
}

Routine AchiAwardHelper::CloseLater() {
  co_await WaitSeconds(3.0);
  if (parent) parent->SetActive(false);
}

void AchiAwardHelper::OnDisable() {
  // Keeps an old countdown from closing a popup that is shown again within its three seconds.
  StopAllRoutines();
  if (achiAudio && achiAudio->Object().ActiveInHierarchy()) achiAudio->Stop();
}

}  // namespace glimmer
