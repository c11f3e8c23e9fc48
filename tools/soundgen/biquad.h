#pragma once

namespace glimmer::sound {

// A second-order filter section (the usual audio cookbook forms), run sample by sample.
class Biquad {
 public:
  enum class Kind { kLowpass, kHighpass, kBandpass };

  Biquad(Kind kind, double frequency, double q);
  // Moves the corner frequency, keeping the state (for sweeps).
  void Tune(double frequency);
  float Process(float x);

 private:
  void Compute();

  Kind kind_;
  double frequency_;
  double q_;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace glimmer::sound
