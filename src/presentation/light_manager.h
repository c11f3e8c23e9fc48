#pragma once

#include <memory>

#include "platform/core/component.h"

namespace glimmer {

class AudioClip;
class AudioSource;
class Image;
struct Sprite;

// A light that the player switches on and off with a click.
class LightManager : public Component {
 public:
  AudioSource* sfx = nullptr;
  std::shared_ptr<AudioClip> clip;
  std::shared_ptr<Sprite> lightOn;
  std::shared_ptr<Sprite> lightOff;
  bool lightIsOn = true;

  void LightSwitch();
};

}  // namespace glimmer
