#include "presentation/light_manager.h"

#include "game/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace glimmer {

void LightManager::LightSwitch() {
  lightIsOn = !lightIsOn;
  if (Image* image = Object().GetComponent<Image>()) image->sprite = lightIsOn ? lightOn : lightOff;
  // A player who turned the effects off hears no click either.
  if (GameManager::SFX_ON == 1 && sfx && clip) sfx->PlayOneShot(clip, 1.0f);
}

}  // namespace glimmer
