// The music and sound-effects switches.
#include "game/game_manager.h"
#include "game/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "services/firebase_manager.h"

namespace glimmer {

void GameManager::PlaySound(int sound) {
  if (sManager) sManager->Play(sound);
}

void GameManager::LogEvent(const std::string& name) {
  if (firebaseManager_) firebaseManager_->LogFirebaseEvent(name);
}

// Type 1 switches the music; any other value switches the sound effects. Both paths end by saving
// the settings.
void GameManager::SoundOnOff(int type) {
  if (type == 1) {
    if (SOUND_ON == 1) {
      SetButtonSprite(soundButton, "Sprites/settingsSoundOff");
      if (backgroundMusic) {
        // The position is read before the object is switched off, so that switching the music on
        // again resumes from there.
        musicTime = static_cast<float>(backgroundMusic->Time());
        backgroundMusic->Object().SetActive(false);
      }
      LogEvent("SOUND_OFF");
      PlaySound(SoundManager::SOUND_BUTTON_SELECTION);
    } else {
      SetButtonSprite(soundButton, "Sprites/settingsSoundOn");
      if (backgroundMusic) {
        backgroundMusic->Object().SetActive(true);
        backgroundMusic->SetTime(musicTime);
        backgroundMusic->Play();
      }
      LogEvent("SOUND_ON");
    }
    // Flipped only after the branches above have used the old value; anything other than 1 counts
    // as off and becomes 1.
    SOUND_ON = SOUND_ON != 1 ? 1 : 0;
  } else {
    const bool wasOn = SFX_ON == 1;
    SetButtonSprite(sfxButton, wasOn ? "Sprites/settingsMusicOff" : "Sprites/settingsMusicOn");
    if (sfxAudio) sfxAudio->Object().SetActive(!wasOn);
    LogEvent(wasOn ? "SFX_OFF" : "SFX_ON");
    if (wasOn) {
      SFX_ON = 0;
    } else {
      // SoundManager::Play stays silent unless SFX_ON is 1, so the flag is set before the
      // confirming sound is asked for.
      SFX_ON = 1;
      PlaySound(SoundManager::SOUND_BUTTON_SELECTION);
    }
  }
  SaveSettings();
}

}  // namespace glimmer
