#pragma once

#include <cstddef>
#include <vector>

namespace glimmer::sound {

inline constexpr int kSampleRate = 44100;

// A mono signal at kSampleRate, samples nominally in [-1, 1].
using Signal = std::vector<float>;

struct StereoSignal {
  Signal left;
  Signal right;
};

inline std::size_t Samples(double seconds) {
  return static_cast<std::size_t>(seconds * kSampleRate + 0.5);
}

// Adds `source` × gain into `target` from sample `offset` on, growing `target` if needed.
void MixInto(Signal& target, const Signal& source, std::size_t offset, float gain = 1.0f);
// Adds `source` into `target` starting at `offset`, wrapping past the end to the start, so the
// tail of a note near the end of a loop sounds at the loop's beginning.
void MixWrapped(Signal& target, const Signal& source, std::size_t offset, float gain = 1.0f);
// Scales so the largest absolute sample is `peakDb` decibels below full scale.
void NormalisePeak(Signal& signal, double peakDb);
void NormalisePeak(StereoSignal& signal, double peakDb);
// Linear fades over the first and last given seconds, so a clip starts and ends in silence.
void FadeEdges(Signal& signal, double fadeIn, double fadeOut);
double PeakOf(const Signal& signal);
// Cuts the silence after the last sample louder than `floorDb` below the peak (keeping 10 ms).
void TrimTail(Signal& signal, double floorDb);

}  // namespace glimmer::sound
