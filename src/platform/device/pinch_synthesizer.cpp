/*
 * Plays a pinch through Input's queue as a small state machine. Start() chooses the fingers and
 * the path, and each Step() queues one event per finger while the phase runs from Down through
 * Moving to Lift and back to Idle. A request in the other direction waits until Lift has queued
 * both Ended events.
 */
#include "platform/device/pinch_synthesizer.h"

#include "platform/device/input.h"
#include "platform/device/screen.h"

namespace glimmer {

namespace {

int FreeFingerId(int from, int other) {
  int id = from;
  while (id == other || Input::IsFingerInUse(id)) ++id;
  return id;
}

}  // namespace

// At height 1920 the integer division gives 9, so the result is 2 * (9 + 2) = 22 pixels, 11 for
// each finger.
float PinchSynthesizer::StepPerFrame() {
  // A pinch counts when the separation changes by more than height / 200 in one frame.
  return 2.0f * static_cast<float>(Screen::height() / 200 + 2);
}

void PinchSynthesizer::Start(Vector2 centre, bool spreading) {
  if (phase_ != Phase::Idle) {
    if (spreading == spreading_ && phase_ != Phase::Lift) {
      framesLeft_ += kMoveFrames;
      return;
    }
    restartPending_ = true;
    restartCentre_ = centre;
    restartSpreading_ = spreading;
    // A pinch still in Down is not cut short, since its Began events have yet to be queued.
    if (phase_ == Phase::Moving) phase_ = Phase::Lift;
    return;
  }
  centre_ = centre;
  spreading_ = spreading;
  framesLeft_ = kMoveFrames;
  const float travel = StepPerFrame() * kMoveFrames;
  // With 22 pixels per frame, spreading goes from 200 to 288 and closing from 288 to 200.
  separation_ = spreading ? 200.0f : 200.0f + travel;
  fingerA_ = FreeFingerId(10, -1);
  fingerB_ = FreeFingerId(fingerA_ + 1, fingerA_);
  phase_ = Phase::Down;
}

void PinchSynthesizer::Step() {
  auto queue = [&](TouchPhase touchPhase) {
    const Vector2 half{separation_ / 2, 0};
    Input::InjectTouch(fingerA_, touchPhase, centre_ - half);
    Input::InjectTouch(fingerB_, touchPhase, centre_ + half);
  };
  switch (phase_) {
    case Phase::Idle:
      return;
    case Phase::Down:
      queue(TouchPhase::Began);
      phase_ = Phase::Moving;
      return;
    case Phase::Moving:
      separation_ += spreading_ ? StepPerFrame() : -StepPerFrame();
      // Repeated closing requests could otherwise take the separation below zero and swap the
      // fingers.
      if (separation_ < 2) separation_ = 2;
      queue(TouchPhase::Moved);
      if (--framesLeft_ <= 0) phase_ = Phase::Lift;
      return;
    case Phase::Lift:
      queue(TouchPhase::Ended);
      phase_ = Phase::Idle;
      if (restartPending_) {
        restartPending_ = false;
        Start(restartCentre_, restartSpreading_);
      }
      return;
  }
}

}  // namespace glimmer
