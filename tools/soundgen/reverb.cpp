/*
 * Adds room echo to a stereo signal, sample by sample. Both sides feed the same mono sum into
 * their own set of delay lines, and the result is mixed back with the dry sound. The delay lines
 * keep their contents between Process calls, so a new piece needs a new Reverb.
 */
#include "reverb.h"

namespace glimmer::sound {

namespace {
// Delay lengths in samples at 44.1 kHz (mutually prime-ish so echoes do not stack up).
constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491};
constexpr int kAllPasses[] = {556, 441, 341};
constexpr int kSpread = 23;
}  // namespace

// Room size 0.55 gives feedback 0.854. It must stay below 1, or the echoes would grow instead of
// dying away.
Reverb::Reverb(double roomSize, double damping, double wet)
    : feedback_(0.7 + 0.28 * roomSize), damping_(damping), wet_(wet) {
  for (int length : kCombs) {
    combsLeft_.push_back({std::vector<float>(static_cast<std::size_t>(length), 0.0f)});
    combsRight_.push_back({std::vector<float>(static_cast<std::size_t>(length + kSpread), 0.0f)});
  }
  for (int length : kAllPasses) {
    allpassLeft_.push_back({std::vector<float>(static_cast<std::size_t>(length), 0.0f)});
    allpassRight_.push_back({std::vector<float>(static_cast<std::size_t>(length + kSpread), 0.0f)});
  }
}

float Reverb::Run(float input, std::vector<Comb>& combs, std::vector<AllPass>& allpasses) {
  float out = 0.0f;
  for (Comb& comb : combs) {
    const float delayed = comb.buffer[comb.index];
    // A one-pole low-pass inside the loop: higher damping makes treble fade faster on each pass.
    comb.store = static_cast<float>(delayed * (1 - damping_) + comb.store * damping_);
    comb.buffer[comb.index] = static_cast<float>(input + comb.store * feedback_);
    // The slot is read before it is overwritten, so the delay equals the buffer length exactly.
    comb.index = (comb.index + 1) % comb.buffer.size();
    out += delayed;
  }
  out /= static_cast<float>(combs.size());
  for (AllPass& pass : allpasses) {
    const float delayed = pass.buffer[pass.index];
    const float next = out + delayed * 0.5f;
    pass.buffer[pass.index] = next;
    pass.index = (pass.index + 1) % pass.buffer.size();
    out = delayed - next * 0.5f;
  }
  return out;
}

void Reverb::Process(StereoSignal& signal) {
  const std::size_t n = std::min(signal.left.size(), signal.right.size());
  for (std::size_t i = 0; i < n; ++i) {
    const float input = (signal.left[i] + signal.right[i]) * 0.5f;
    const float l = Run(input, combsLeft_, allpassLeft_);
    const float r = Run(input, combsRight_, allpassRight_);
    // The dry part drops by only half the wet amount: wet 0.3 keeps 0.85 of the original.
    signal.left[i] = static_cast<float>(signal.left[i] * (1 - wet_ * 0.5) + l * wet_);
    signal.right[i] = static_cast<float>(signal.right[i] * (1 - wet_ * 0.5) + r * wet_);
  }
}

}  // namespace glimmer::sound
