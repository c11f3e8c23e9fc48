#include "presentation/move_clock_hinch.h"

#include <ctime>

#include "game/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/rect_transform.h"
#include "platform/core/scene_object.h"

namespace glimmer {

void MoveClockHinch::OnCreate() {
  timeRotation = {0, 0, 0};
  timePos = {0, 180, 180};
}

void MoveClockHinch::OnEnable() { StartRoutine(EverySecond()); }

void MoveClockHinch::OnDisable() { StopAllRoutines(); }

Routine MoveClockHinch::EverySecond() {
  for (;;) {
    SetClock();
    co_await WaitRealSeconds(1.0);
  }
}

void MoveClockHinch::CalculateRotations(int h, int m, int s) {
  hourPosition = static_cast<float>((h < 13 ? h : h - 12) * 30) + m * 0.5f;
  minutePosition = static_cast<float>(m * 6) + s * 0.1f;
  secondPosition = static_cast<float>(s * 6);
  timeRotation = {hourPosition, minutePosition, secondPosition};
}

void MoveClockHinch::SetClock() {
  if (!Object().ActiveInHierarchy()) return;
  if (GameManager::SFX_ON == 1 && sfxWatch && watchClip) sfxWatch->PlayOneShot(watchClip, 1.0f);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return;  // any failure leaves the clock as it was
  ShowTime(local.tm_hour, local.tm_min, local.tm_sec);
}

void MoveClockHinch::ShowTime(int h, int m, int s) {
  CalculateRotations(h, m, s);
  // Each hand turns clockwise by its angle, the way (0, 180, angle) turns it seen from the front;
  // our flat transforms turn about z only, counter-clockwise for growing angles.
  const std::array<SceneObject*, 3> hands{hours, minutes, seconds};
  for (int i = 0; i < 3; ++i) {
    if (hands[i]) hands[i]->Transform().localEulerAngles = {0, 0, -timeRotation[i]};
  }
}

}  // namespace glimmer
