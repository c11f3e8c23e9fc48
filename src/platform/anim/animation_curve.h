#pragma once

#include <vector>

namespace glimmer {

// How a key moves on to the next one.
enum class Interpolation {
  Linear,
  Stepped,    // holds its value until the next key
  EaseInOut,  // slow out of this key, slow into the next (smoothstep)
};

struct Keyframe {
  float time = 0;
  float value = 0;
  Interpolation interpolation = Interpolation::Linear;
};

// A value over time made of keys. Before the first key it holds the first value, after the
// last key the last value; an empty curve reads 0.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys may come in any order; they are sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Constant(float value);
  static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);

  void AddKey(Keyframe key);
  float Evaluate(float time) const;

  const std::vector<Keyframe>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }
  float StartTime() const { return keys_.empty() ? 0 : keys_.front().time; }
  float EndTime() const { return keys_.empty() ? 0 : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

// Where between two keys (0..1) a fraction of the way lies under an interpolation.
float ApplyInterpolation(Interpolation interpolation, float fraction);

}  // namespace glimmer
