// Cost of one audio callback's worth of mixing: 8 voices into 1024 stereo frames.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"

namespace {

using glimmer::AudioClip;
using glimmer::AudioMixer;

std::shared_ptr<AudioClip> Tone(int rate, int channels, double frequency) {
  const int frames = rate * 2;
  std::vector<float> samples(static_cast<std::size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      samples[static_cast<std::size_t>(i * channels + c)] =
          static_cast<float>(0.1 * std::sin(6.283185307179586 * frequency * (i + 7 * c) / rate));
    }
  }
  return AudioClip::FromFloat("tone", rate, channels, samples);
}

// state.range(0): the clips' rate; 48000 matches the output and takes the copying path,
// 44100 and 22050 are resampled with interpolation.
void BM_Mix8VoicesOf1024Frames(benchmark::State& state) {
  const int clipRate = static_cast<int>(state.range(0));
  AudioMixer mixer(48000);
  for (int voice = 0; voice < 8; ++voice) {
    mixer.Start({.clip = Tone(clipRate, 1 + voice % 2, 220.0 * (voice + 1)), .volume = 0.8f, .loop = true});
  }
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    mixer.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1024 * 8);
}
BENCHMARK(BM_Mix8VoicesOf1024Frames)->Arg(48000)->Arg(44100)->Arg(22050);

}  // namespace
