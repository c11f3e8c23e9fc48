/*
 * Basic operations on sample buffers: mixing, levelling, fading and trimming, all done in place.
 * Levelling and trimming both measure against the peak found by PeakOf.
 */
#include "signal.h"

#include <algorithm>
#include <cmath>

namespace glimmer::sound {

void MixInto(Signal& target, const Signal& source, std::size_t offset, float gain) {
  if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
  for (std::size_t i = 0; i < source.size(); ++i) target[offset + i] += source[i] * gain;
}

void MixWrapped(Signal& target, const Signal& source, std::size_t offset, float gain) {
  // An empty target would make the modulo below divide by zero.
  if (target.empty()) return;
  const std::size_t length = target.size();
  // With length 100 and offset 95, a source of 10 samples fills 95..99 and then 0..4.
  for (std::size_t i = 0; i < source.size(); ++i) target[(offset + i) % length] += source[i] * gain;
}

double PeakOf(const Signal& signal) {
  double peak = 0.0;
  for (float s : signal) peak = std::max(peak, static_cast<double>(std::abs(s)));
  return peak;
}

void NormalisePeak(Signal& signal, double peakDb) {
  const double peak = PeakOf(signal);
  // Silence has no peak to scale from and stays as it is.
  if (peak <= 0.0) return;
  const float gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
  for (float& s : signal) s *= gain;
}

void NormalisePeak(StereoSignal& signal, double peakDb) {
  // One gain from the louder side keeps the stereo balance.
  const double peak = std::max(PeakOf(signal.left), PeakOf(signal.right));
  if (peak <= 0.0) return;
  const float gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
  for (float& s : signal.left) s *= gain;
  for (float& s : signal.right) s *= gain;
}

void FadeEdges(Signal& signal, double fadeIn, double fadeOut) {
  const std::size_t n = signal.size();
  // Limited to the clip's length; in a short clip the two fades overlap and multiply.
  const std::size_t in = std::min(n, Samples(fadeIn));
  const std::size_t out = std::min(n, Samples(fadeOut));
  for (std::size_t i = 0; i < in; ++i) signal[i] *= static_cast<float>(i) / in;
  for (std::size_t i = 0; i < out; ++i) signal[n - 1 - i] *= static_cast<float>(i) / out;
}

}  // namespace glimmer::sound

namespace glimmer::sound {

void TrimTail(Signal& signal, double floorDb) {
  // floorDb is negative: -60 sets the floor at a thousandth of the peak.
  const double floor = PeakOf(signal) * std::pow(10.0, floorDb / 20.0);
  std::size_t last = signal.size();
  while (last > 0 && std::abs(signal[last - 1]) <= floor) --last;
  // The min keeps the 10 ms margin from lengthening the clip.
  signal.resize(std::min(signal.size(), last + Samples(0.01)));
}

}  // namespace glimmer::sound
