#include "platform/core/time.h"

namespace glimmer {

void Time::Advance(double realDeltaSeconds) {
  if (realDeltaSeconds < 0) realDeltaSeconds = 0;
  // A long stall (a debugger, a suspended laptop) must not fast-forward every game wait.
  constexpr double kMaxGameStep = 1.0 / 3.0;
  unscaledDelta_ = realDeltaSeconds;
  const double step = realDeltaSeconds > kMaxGameStep ? kMaxGameStep : realDeltaSeconds;
  delta_ = step * timeScale_;
  gameTime_ += delta_;
  realTime_ += realDeltaSeconds;
  ++frame_;
}

void Time::Reset() {
  delta_ = unscaledDelta_ = gameTime_ = realTime_ = 0;
  timeScale_ = 1;
  frame_ = 0;
}

}  // namespace glimmer
