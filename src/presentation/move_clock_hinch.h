#pragma once

#include <array>
#include <memory>

#include "platform/core/component.h"

namespace glimmer {

class AudioClip;
class AudioSource;
class SceneObject;

// A clock that shows the device's local time, moved once a second with a tick.
class MoveClockHinch : public Component {
 public:
  SceneObject* hours = nullptr;
  SceneObject* minutes = nullptr;
  SceneObject* seconds = nullptr;
  // Hour, minute and second angles in degrees, clockwise from twelve.
  std::array<float, 3> timeRotation{0, 0, 0};
  std::array<float, 3> timePos{0, 180, 180};
  float hourPosition = 0;
  float minutePosition = 0;
  float secondPosition = 0;
  AudioSource* sfxWatch = nullptr;
  std::shared_ptr<AudioClip> watchClip;

  // Reads the local time, ticks (with the effects on) and moves the hands.
  void SetClock();
  // The angles of a given time, without moving the hands.
  void CalculateRotations(int h, int m, int s);
  // The hands at a given time (what SetClock does with the local time, without the tick).
  void ShowTime(int h, int m, int s);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine EverySecond();
};

}  // namespace glimmer
