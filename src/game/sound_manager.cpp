/*
 * Sends a numbered effect to the audio source, at once or after a delay, and ignores requests
 * while effects are off or the number has no clip.
 */
#include "game/sound_manager.h"

#include "game/game_manager.h"
#include "platform/audio/audio_source.h"

namespace glimmer {

void SoundManager::Play(int sound) {
  if (GameManager::SFX_ON != 1 || !sfx || sound < 0 || sound >= kSoundCount || !clips[sound]) return;
  sfx->volume = 1;
  sfx->PlayOneShot(clips[sound], 1.0f);
}

void SoundManager::PlayDelayed(float delay, int sound) {
  if (GameManager::SFX_ON != 1 || !sfx || sound < 0 || sound >= kSoundCount || !clips[sound]) return;
  sfx->volume = 1;
  // The source holds one clip, so a later delayed call replaces it.
  sfx->clip = clips[sound];
  sfx->PlayDelayed(delay);
}

void SoundManager::ForceStop() {
  if (sfx) sfx->Stop();
}

}  // namespace glimmer
