#pragma once

#include "platform/core/component.h"

namespace glimmer {

class AudioSource;
class SceneObject;

// The award popup: plays the award sound and closes itself after three seconds.
class AchiAwardHelper : public Component {
 public:
  AudioSource* achiAudio = nullptr;
  SceneObject* parent = nullptr;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine CloseLater();
};

}  // namespace glimmer
