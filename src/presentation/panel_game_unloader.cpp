/*
 * Swaps one audio source between two clips; when SOUND_ON is not 1 or the source is missing, only
 * the keep-awake flag changes.
 */
#include "presentation/panel_game_unloader.h"

#include "game/game_manager.h"
#include "platform/audio/audio_source.h"

namespace glimmer {

void PanelGameUnloader::OnEnable() {
  if (GameManager::SOUND_ON == 1 && aSource) {
    // Read before Stop and the clip change, while the source still holds the outgoing tune's
    // position.
    UIMusicTime = static_cast<float>(aSource->Time());
    aSource->Stop();
    aSource->clip = clipGame;
    aSource->SetTime(gameMusicTime);
    aSource->Play();
  }
  keepAwake_ = true;
}

void PanelGameUnloader::OnDisable() {
  if (GameManager::SOUND_ON == 1 && aSource) {
    gameMusicTime = static_cast<float>(aSource->Time());
    aSource->Stop();
    aSource->SetTime(UIMusicTime);
    aSource->clip = clipUI;
    aSource->Play();
  }
  keepAwake_ = false;
}

}  // namespace glimmer
