#pragma once

#include "platform/core/component.h"

namespace glimmer {

class AudioSource;
class SceneObject;
class TextLabel;
class Image;
class AudioClip;

// The papyrus of the completion panel: its picture, a short burst of fireworks and, when
// per-level texts are built in, the level's text typed out once per level.
class TypeWriter : public Component {
 public:
  SceneObject* fireworks = nullptr;
  AudioSource* fireworksAudio = nullptr;
  AudioSource* sfxAudio = nullptr;
  std::shared_ptr<AudioClip> typingClip;
  SceneObject* textHint = nullptr;
  SceneObject* textHint1 = nullptr;
  TextLabel* hintText = nullptr;
  TextLabel* hintText1 = nullptr;
  Image* papirus = nullptr;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine StopFireworks();
  Routine AnimateText(std::string text);
  void StopTypingSound();
  void RestartFireworksSound();
};

}  // namespace glimmer
