/*
 * Synthesises short notes and percussion hits as sample buffers. The struck tuned sounds are sums
 * of decaying sines, the plucked string is a recirculating noise burst, and the others shape an
 * oscillator or noise with an envelope and, in some cases, a Biquad filter. Each call builds its
 * own phase, filter and noise state, so the result depends on its arguments alone and the same
 * seed reproduces the same noise.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>

#include "biquad.h"

namespace glimmer::sound {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Sum of decaying sine partials: {ratio, amplitude, decay seconds}.
struct Partial {
  // The decay is the time to fall to 1/e, about 37 percent, not to silence.
  double ratio, amplitude, decay;
};

Signal Partials(double frequency, double velocity, const Partial* partials, int count,
                double seconds, double attack) {
  Signal out(Samples(seconds), 0.0f);
  for (int p = 0; p < count; ++p) {
    const double f = frequency * partials[p].ratio;
    // A partial above half the sample rate would fold back as a wrong tone, so those near or
    // beyond it are left out.
    if (f > kSampleRate * 0.45) continue;
    const double step = kTwoPi * f / kSampleRate;
    const double fall = std::exp(-1.0 / (partials[p].decay * kSampleRate));
    double env = partials[p].amplitude * velocity;
    // Rotating phasor: exact sine without calling sin() per sample.
    double c = std::cos(step), s = std::sin(step);
    double re = 1.0, im = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] += static_cast<float>(im * env);
      const double nre = re * c - im * s;
      im = re * s + im * c;
      re = nre;
      env *= fall;
    }
  }
  // At least one sample, so the ramp does not divide by zero when the attack rounds down to
  // nothing.
  const std::size_t a = std::max<std::size_t>(1, Samples(attack));
  for (std::size_t i = 0; i < std::min(a, out.size()); ++i) out[i] *= static_cast<float>(i) / a;
  FadeEdges(out, 0.0, std::min(0.05, seconds / 4));
  return out;
}

}  // namespace

// Xorshift generator giving values from -1 to 1. The state must not be zero: zero stays zero and
// would return -1 for good.
float Instruments::Noise(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

// Equal temperament around 440 Hz at note 69: note 81 gives 880 Hz and note 60 about 261.6 Hz.
double Instruments::Frequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

Signal Instruments::MusicBox(double frequency, double velocity) {
  // The partial at 1.003 beats slowly against the fundamental, about 1.3 times a second at 440 Hz.
  const Partial partials[] = {{1.0, 0.6, 0.9}, {2.0, 0.18, 0.35}, {3.0, 0.07, 0.2}, {5.43, 0.05, 0.08},
                              {1.003, 0.15, 1.2}};
  return Partials(frequency, velocity, partials, 5, 2.2, 0.002);
}

Signal Instruments::Kalimba(double frequency, double velocity) {
  const Partial partials[] = {{1.0, 0.6, 0.45}, {3.93, 0.1, 0.06}, {2.0, 0.08, 0.2}};
  return Partials(frequency, velocity, partials, 3, 1.2, 0.003);
}

Signal Instruments::Bell(double frequency, double velocity, double ringSeconds) {
  // The higher a partial, the sooner it dies. The buffer lasts three decay times, by which the
  // fundamental is down to about 5 percent.
  const Partial partials[] = {{1.0, 0.5, ringSeconds}, {2.76, 0.2, ringSeconds * 0.5},
                              {5.4, 0.12, ringSeconds * 0.25}, {8.93, 0.06, ringSeconds * 0.12},
                              {2.0, 0.12, ringSeconds * 0.7}};
  return Partials(frequency, velocity, partials, 5, ringSeconds * 3, 0.001);
}

Signal Instruments::Pluck(double frequency, double velocity, double decaySeconds, std::uint32_t seed) {
  // The line holds one period, so its length sets the pitch, cut to whole samples; two is the
  // least for which index and next differ.
  const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(kSampleRate / frequency));
  std::vector<float> line(period);
  std::uint32_t state = seed * 2654435761u + 1u;
  // A softened burst gives a rounder, warmer string than raw noise.
  float previous = 0.0f;
  for (float& s : line) {
    previous = previous * 0.5f + Noise(state) * 0.5f;
    s = previous;
  }
  Signal out(Samples(decaySeconds * 2.0), 0.0f);
  // Per-period loss so the note decays by 60 dB in about decaySeconds.
  const double loss = std::pow(0.001, 1.0 / (decaySeconds * frequency));
  std::size_t index = 0;
  for (float& sample : out) {
    const std::size_t next = (index + 1) % period;
    // Averaging two neighbours dulls the string a little on each pass, and loss shrinks it. At 440
    // Hz and 1 second loss is about 0.984, which after 440 passes leaves 0.001.
    const float value = static_cast<float>(0.5 * (line[index] + line[next]) * loss);
    sample = line[index] * static_cast<float>(velocity);
    line[index] = value;
    index = next;
  }
  Biquad tone(Biquad::Kind::kLowpass, std::min(5000.0, frequency * 8), 0.7);
  for (float& s : out) s = tone.Process(s);
  FadeEdges(out, 0.002, 0.05);
  return out;
}

Signal Instruments::Flute(double frequency, double length, double velocity, std::uint32_t seed) {
  const double release = 0.18;
  Signal out(Samples(length + release), 0.0f);
  std::uint32_t state = seed + 17u;
  Biquad breath(Biquad::Kind::kBandpass, frequency * 2, 2.0);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Vibrato waits a quarter second, then grows over a third of a second to 0.4 percent of the
    // pitch. The phase is accumulated below, so the changing frequency causes no jump.
    const double vibrato = t > 0.25 ? 0.004 * std::sin(kTwoPi * 5.2 * t) * std::min(1.0, (t - 0.25) * 3) : 0.0;
    phase += kTwoPi * frequency * (1 + vibrato) / kSampleRate;
    double env = std::min(1.0, t / 0.06);
    if (t > length) env *= std::max(0.0, 1.0 - (t - length) / release);
    env *= 0.85 + 0.15 * std::exp(-t * 3);
    const double tone = std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.07 * std::sin(3 * phase);
    out[i] = static_cast<float>((tone * 0.5 + breath.Process(Noise(state)) * 0.25) * env * velocity);
  }
  return out;
}

Signal Instruments::ElectricPiano(double frequency, double length, double velocity) {
  const double ring = length + 0.6;
  Signal out(Samples(ring), 0.0f);
  double pc = 0.0, pm = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The modulation index falls from 1.5 towards 0.2, so the note starts bright and settles close
    // to a plain sine.
    const double index = 0.2 + 1.3 * std::exp(-t * 6);
    pm += kTwoPi * frequency / kSampleRate;
    pc += kTwoPi * frequency / kSampleRate;
    double env = std::exp(-t * 1.6) * std::min(1.0, t / 0.004);
    if (t > length) env *= std::max(0.0, 1.0 - (t - length) / 0.6);
    out[i] = static_cast<float>(std::sin(pc + index * std::sin(pm)) * env * velocity * 0.5);
  }
  return out;
}

Signal Instruments::Brass(double frequency, double length, double velocity) {
  const double release = 0.25;
  Signal out(Samples(length + release), 0.0f);
  Biquad filter(Biquad::Kind::kLowpass, frequency * 2, 1.0);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    phase += frequency / kSampleRate;
    phase -= std::floor(phase);
    double env = std::min(1.0, t / 0.03);
    if (t > length) env *= std::max(0.0, 1.0 - (t - length) / release);
    // The cutoff starts at twice the pitch, peaks at about 5.5 times it after 0.08 s, then sinks
    // back towards twice.
    const double bright = frequency * (2.0 + 4.0 * std::min(1.0, t / 0.08) * std::exp(-t * 1.5));
    // Recomputing the coefficients takes a sine and a cosine, so it is done once in 32 samples;
    // Tune keeps the filter's state across the change.
    if (i % 32 == 0) filter.Tune(bright);
    out[i] = static_cast<float>(filter.Process(static_cast<float>(2 * phase - 1)) * env * velocity * 0.6);
  }
  return out;
}

Signal Instruments::Kick(double velocity) {
  Signal out(Samples(0.35), 0.0f);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The pitch drops from 158 Hz at the start to about 53 Hz after 0.1 s.
    const double f = 48 + 110 * std::exp(-t * 30);
    phase += kTwoPi * f / kSampleRate;
    out[i] = static_cast<float>(std::sin(phase) * std::exp(-t * 11) * velocity * std::min(1.0, t / 0.002));
  }
  return out;
}

Signal Instruments::Brush(double velocity, std::uint32_t seed) {
  Signal out(Samples(0.3), 0.0f);
  std::uint32_t state = seed * 747796405u + 3u;
  Biquad band(Biquad::Kind::kBandpass, 3200, 0.8);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // After a 12 ms rise the decay leaves about 1.5 percent at 0.3 s, where the buffer ends.
    const double env = std::min(1.0, t / 0.012) * std::exp(-t * 14);
    out[i] = static_cast<float>(band.Process(Noise(state)) * env * velocity);
  }
  return out;
}

Signal Instruments::Shaker(double velocity, std::uint32_t seed) {
  Signal out(Samples(0.09), 0.0f);
  std::uint32_t state = seed * 2891336453u + 5u;
  Biquad high(Biquad::Kind::kHighpass, 6500, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // This decay is over three times as fast as the brush's and leaves under 2 percent at the 0.09
    // s end.
    const double env = std::min(1.0, t / 0.008) * std::exp(-t * 45);
    out[i] = static_cast<float>(high.Process(Noise(state)) * env * velocity);
  }
  return out;
}

}  // namespace glimmer::sound
