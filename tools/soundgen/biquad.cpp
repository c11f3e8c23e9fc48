/*
 * Computes the coefficients of a low-pass, high-pass or band-pass section and applies them to one
 * sample at a time, keeping two past inputs and outputs between calls.
 */
#include "biquad.h"

#include <algorithm>
#include <cmath>

#include "signal.h"

namespace glimmer::sound {

Biquad::Biquad(Kind kind, double frequency, double q) : kind_(kind), frequency_(frequency), q_(q) {
  Compute();
}

void Biquad::Tune(double frequency) {
  frequency_ = frequency;
  Compute();
}

void Biquad::Compute() {
  // Keeps the corner above zero and below half the sample rate, beyond which the formulas no
  // longer describe the wanted filter.
  const double f = std::clamp(frequency_, 10.0, kSampleRate * 0.45);
  const double w = 2.0 * 3.14159265358979323846 * f / kSampleRate;
  const double alpha = std::sin(w) / (2.0 * q_);
  const double c = std::cos(w);
  double b0 = 0, b1 = 0, b2 = 0;
  switch (kind_) {
    case Kind::kLowpass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
    case Kind::kHighpass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
    case Kind::kBandpass: b0 = alpha; b1 = 0; b2 = -alpha; break;
  }
  // Dividing the coefficients by a0 here saves a division for each sample in Process.
  const double a0 = 1 + alpha;
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2 * c / a0;
  a2_ = (1 - alpha) / a0;
}

float Biquad::Process(float x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

}  // namespace glimmer::sound
