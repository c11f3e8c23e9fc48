#pragma once

#include <cstdint>

namespace glimmer {

// The frame clock, advanced by the scene's frame loop. Game time is real time scaled by
// the time scale; a time scale of 0 freezes game time and game-time waits.
class Time {
 public:
  static double deltaTime() { return delta_; }
  static double unscaledDeltaTime() { return unscaledDelta_; }
  static double time() { return gameTime_; }
  static double realtimeSinceStartup() { return realTime_; }
  static float timeScale() { return timeScale_; }
  static void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  static std::uint64_t frameCount() { return frame_; }

  // Called by the frame loop at the start of each frame.
  static void Advance(double realDeltaSeconds);
  // Back to the state of a new program (tests build several scenes in one process).
  static void Reset();

 private:
  static inline double delta_ = 0;
  static inline double unscaledDelta_ = 0;
  static inline double gameTime_ = 0;
  static inline double realTime_ = 0;
  static inline float timeScale_ = 1;
  static inline std::uint64_t frame_ = 0;
};

}  // namespace glimmer
