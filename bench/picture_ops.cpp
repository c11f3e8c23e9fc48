// Picture work on the level set-up path: decoding a level picture, cutting the two 480 x 350
// halves out of it, pasting the five difference patches, and scaling.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/graphics/picture.h"

namespace {

using glimmer::Color32;
using glimmer::Picture;
using glimmer::PixelFormat;

// Smooth gradients with a little deterministic noise: compresses like painted art, not like a
// flat fill.
Picture ArtLikePicture(int width, int height, PixelFormat format) {
  Picture picture(width, height, format);
  std::uint32_t noise = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      noise = noise * 1664525u + 1013904223u;
      const int jitter = static_cast<int>(noise >> 28);
      picture.SetPixel(x, y, {static_cast<std::uint8_t>((x * 255 / width + jitter) & 0xff),
                              static_cast<std::uint8_t>((y * 255 / height + jitter) & 0xff),
                              static_cast<std::uint8_t>(((x + y) / 3 + jitter) & 0xff), 255});
    }
  }
  return picture;
}

PixelFormat FormatOf(const benchmark::State& state) {
  return state.range(0) == 4 ? PixelFormat::RGBA32 : PixelFormat::RGB24;
}

void BM_DecodePng496x912(benchmark::State& state) {
  const std::vector<std::uint8_t> png = ArtLikePicture(496, 912, FormatOf(state)).EncodePng();
  for (auto _ : state) {
    std::optional<Picture> picture = Picture::DecodePng(png);
    if (!picture) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(picture->Data());
  }
  state.counters["png_bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_DecodePng496x912)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_EncodePng496x912(benchmark::State& state) {
  const Picture picture = ArtLikePicture(496, 912, FormatOf(state));
  for (auto _ : state) benchmark::DoNotOptimize(picture.EncodePng().data());
}
BENCHMARK(BM_EncodePng496x912)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_BlockCopy480x350(benchmark::State& state) {
  const Picture level = ArtLikePicture(480, 800, PixelFormat::RGB24);
  Picture half(480, 350, FormatOf(state));  // the same format is a straight row copy
  for (auto _ : state) {
    half.CopyBlockFrom(level, 0, 375, 480, 350, 0, 0);
    benchmark::DoNotOptimize(half.Data());
  }
}
BENCHMARK(BM_BlockCopy480x350)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

// Everything one level set-up does to pictures: two halves out of the level picture, five
// patches of the changed half pasted onto the original's copy through a pixel block, Apply.
void BM_LevelPictureSetUp(benchmark::State& state) {
  const Picture level = ArtLikePicture(480, 800, PixelFormat::RGB24);
  Picture original(480, 350, PixelFormat::RGB24);
  Picture changed(480, 350, PixelFormat::RGB24);
  const int patches[5][4] = {{20, 30, 60, 50}, {150, 200, 45, 70}, {300, 40, 80, 40},
                             {400, 260, 50, 60}, {90, 120, 70, 70}};
  for (auto _ : state) {
    original.CopyBlockFrom(level, 0, 25, 480, 350, 0, 0);
    changed.CopyBlockFrom(level, 0, 375, 480, 350, 0, 0);
    for (const auto& p : patches) {
      const std::vector<Color32> block = changed.GetPixels(p[0], p[1], p[2], p[3]);
      original.SetPixels(p[0], p[1], p[2], p[3], block);
    }
    original.Apply();
    changed.Apply();
    benchmark::DoNotOptimize(original.Data());
  }
}
BENCHMARK(BM_LevelPictureSetUp)->Unit(benchmark::kMicrosecond);

void BM_ScaledToThumbnail(benchmark::State& state) {
  const Picture level = ArtLikePicture(480, 800, FormatOf(state));
  for (auto _ : state) benchmark::DoNotOptimize(level.Scaled(182, 148).Data());
}
BENCHMARK(BM_ScaledToThumbnail)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_ScaledUpTwice(benchmark::State& state) {
  const Picture half = ArtLikePicture(480, 350, FormatOf(state));
  for (auto _ : state) benchmark::DoNotOptimize(half.Scaled(960, 700).Data());
  state.counters["live_pictures"] = static_cast<double>(Picture::LiveCount());
}
BENCHMARK(BM_ScaledUpTwice)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
