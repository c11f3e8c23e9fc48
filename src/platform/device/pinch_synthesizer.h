#pragma once

#include "platform/core/math_types.h"

namespace glimmer {

// Turns a zoom request without real fingers (Ctrl + mouse wheel) into a short two-finger pinch:
// two touches appear around a point, move apart (spreading) or together (closing) for a few
// frames by more than a pinch needs to register, and lift. Step() queues one frame of it.
class PinchSynthesizer {
 public:
  static constexpr int kMoveFrames = 4;

  // A second request in the same direction while one plays lengthens it; the other direction
  // ends the current pinch first.
  void Start(Vector2 centre, bool spreading);
  // Once per frame, before Input::Update().
  void Step();
  bool Active() const { return phase_ != Phase::Idle; }
  // Separation change per frame, in pixels, for the current screen.
  static float StepPerFrame();

 private:
  enum class Phase { Idle, Down, Moving, Lift };


  Phase phase_ = Phase::Idle;
  Vector2 centre_;
  bool spreading_ = true;
  float separation_ = 0;
  int framesLeft_ = 0;
  int fingerA_ = 0;
  int fingerB_ = 0;
  bool restartPending_ = false;
  Vector2 restartCentre_;
  bool restartSpreading_ = true;
};

}  // namespace glimmer
