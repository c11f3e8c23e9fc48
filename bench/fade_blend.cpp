// The loading mask's frame on the 1080 x 2340 target: an opaque full-screen copy at one alpha,
// drawn over the kept picture of what lies under it, either by putting that picture back and
// blending over the target, or in one pass that reads the picture and writes the target once; and
// the general translucent blend of the same copy for comparison.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graphics/picture.h"
#include "platform/sdl/renderer_surface_painter.h"

namespace glimmer {
namespace {

constexpr int kWidth = 1080, kHeight = 2340;

struct FadeFixture {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  std::vector<std::uint32_t> copy, under;
  FadeFixture() : copy(static_cast<std::size_t>(kWidth) * kHeight), under(copy.size()) {
    std::uint32_t state = 1;
    for (std::size_t i = 0; i < copy.size(); ++i) {
      state = state * 1664525u + 1013904223u;
      copy[i] = state | 0xFF000000u;
      under[i] = state >> 3 | 0xFF000000u;
    }
  }
  ~FadeFixture() { SDL_FreeSurface(surface); }
  void Restore() {
    for (int row = 0; row < kHeight; ++row) {
      std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(row) * surface->pitch,
                  under.data() + static_cast<std::size_t>(row) * kWidth, kWidth * 4);
    }
  }
};

// 0: put back, then blend the opaque copy; 1: one pass over the kept picture; 2: put back, then the
// general blend (the copy taken as translucent).
void BM_FadeFrame(benchmark::State& state) {
  FadeFixture fixture;
  SurfacePainter painter(fixture.surface);
  const int way = static_cast<int>(state.range(0));
  std::uint8_t alpha = 1;
  for (auto _ : state) {
    alpha = static_cast<std::uint8_t>(alpha % 253 + 1);
    const std::uint8_t colour[4] = {255, 255, 255, alpha};
    if (way != 1) fixture.Restore();
    painter.DrawCopy(fixture.copy.data(), kWidth, kHeight, 0, 0, way != 2, colour, {0, 0, kWidth, kHeight},
                     way == 1 ? fixture.under.data() : nullptr, kWidth);
    benchmark::DoNotOptimize(fixture.surface->pixels);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FadeFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same before the copy is ready: the picture (480 x 1039, opaque) scaled up as it is drawn,
// over the kept picture.
void BM_FadeFrameScaledAsDrawn(benchmark::State& state) {
  FadeFixture fixture;
  SurfacePainter painter(fixture.surface);
  Picture picture(480, 1039, PixelFormat::RGB24);
  std::uint8_t* data = picture.MutableData();
  for (std::size_t i = 0; i < static_cast<std::size_t>(480) * 1039 * 3; ++i) data[i] = static_cast<std::uint8_t>(i * 7 + i / 1440);
  picture.Apply();
  const int region[4] = {0, 0, 480, 1039};
  std::uint8_t alpha = 1;
  for (auto _ : state) {
    alpha = static_cast<std::uint8_t>(alpha % 253 + 1);
    const std::uint8_t colour[4] = {255, 255, 255, alpha};
    painter.DrawScaled(picture, region, 0, 0, kWidth, kHeight, colour, SurfacePainter::Blend::Blend,
                       {0, 0, kWidth, kHeight}, fixture.under.data(), kWidth);
    benchmark::DoNotOptimize(fixture.surface->pixels);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FadeFrameScaledAsDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmer
