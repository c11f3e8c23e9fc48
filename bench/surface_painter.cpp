// The headless painter's general paths at 1080 x 2340: a character picture turned and scaled to
// about 280 x 290 screen pixels (the completion panel's), small particles and sparks added, and the
// full-screen translucent shade. Each case prints ns_per_pixel: the pixels it covers over its time.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/graphics/picture.h"
#include "platform/sdl/renderer_surface_painter.h"

namespace {

using glimmer::Picture;
using glimmer::PixelFormat;
using glimmer::SurfacePainter;

constexpr int kScreenWidth = 1080, kScreenHeight = 2340;

// Time a pixel ("10n" is 10 ns), from the pixels one iteration covers.
void PerPixel(benchmark::State& state, double pixelsPerIteration) {
  state.counters["per_pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * pixelsPerIteration,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct Screen {
  Screen() : surface(SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888)) {
    SDL_FillRect(surface, nullptr, 0xFF336699u);
  }
  ~Screen() { SDL_FreeSurface(surface); }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  SDL_Surface* surface;
};

// A figure on a clear background, its edge soft: clear, translucent and opaque texels as drawn art has.
Picture CharacterPicture(int width, int height) {
  Picture picture(width, height, PixelFormat::RGBA32);
  std::uint8_t* data = picture.MutableData();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float dx = (x - width / 2.0f) / (width / 2.0f), dy = (y - height / 2.0f) / (height / 2.0f);
      const float r = std::sqrt(dx * dx + dy * dy);
      const int alpha = r < 0.8f ? 255 : r < 0.95f ? static_cast<int>((0.95f - r) / 0.15f * 255) : 0;
      std::uint8_t* texel = data + (static_cast<std::size_t>(y) * width + x) * 4;
      texel[0] = static_cast<std::uint8_t>(x * 255 / width);
      texel[1] = static_cast<std::uint8_t>(y * 255 / height);
      texel[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
      texel[3] = static_cast<std::uint8_t>(alpha);
    }
  }
  return picture;
}

// The picture's quad turned by `degrees` about its centre at (cx, cy), `width` x `height` on screen,
// as the renderer gives it to the painter: two triangles, vertices on whole pixels.
std::vector<SDL_Vertex> TurnedQuad(float cx, float cy, float width, float height, float degrees, SDL_Color colour) {
  const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
  const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  SDL_Vertex quad[4];
  for (int i = 0; i < 4; ++i) {
    const float x = corners[i][0] * width, y = corners[i][1] * height;
    quad[i] = SDL_Vertex{{std::floor(cx + c * x - s * y + 0.5f), std::floor(cy + s * x + c * y + 0.5f)},
                         colour,
                         {uvs[i][0], uvs[i][1]}};
  }
  const int order[6] = {0, 1, 2, 0, 2, 3};
  std::vector<SDL_Vertex> vertices;
  for (int index : order) vertices.push_back(quad[index]);
  return vertices;
}

// `count` quads of `size` pixels turned this way and that, spread over the screen.
std::vector<SDL_Vertex> ScatteredQuads(int count, int size, SDL_Color colour) {
  std::vector<SDL_Vertex> vertices;
  for (int i = 0; i < count; ++i) {
    const std::vector<SDL_Vertex> quad =
        TurnedQuad(static_cast<float>(100 + (i * 137) % 880), static_cast<float>(300 + (i * 251) % 1700),
                   static_cast<float>(size), static_cast<float>(size), static_cast<float>(i * 17 % 90), colour);
    vertices.insert(vertices.end(), quad.begin(), quad.end());
  }
  return vertices;
}

// Args: picture width, height, angle in degrees, alpha of the tint.
void BM_TurnedSprite(benchmark::State& state) {
  Screen screen;
  SurfacePainter painter(screen.surface);
  const Picture picture = CharacterPicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::uint8_t alpha = static_cast<std::uint8_t>(state.range(3));
  const SDL_Color colour{255, 255, 255, alpha};
  const std::vector<SDL_Vertex> vertices =
      TurnedQuad(540, 1400, 280, 290, static_cast<float>(state.range(2)), colour);
  const std::uint8_t tint[4] = {255, 255, 255, alpha};
  const SurfacePainter::Box clip{0, 0, kScreenWidth, kScreenHeight};
  for (auto _ : state) {
    painter.DrawTriangles(&picture, vertices.data(), static_cast<int>(vertices.size()), tint, SurfacePainter::Blend::Blend,
                          clip);
    benchmark::ClobberMemory();
  }
  PerPixel(state, 280 * 290);
}
BENCHMARK(BM_TurnedSprite)
    ->Args({192, 196, 8, 255})
    ->Args({152, 158, -12, 255})
    ->Args({160, 146, 30, 200})
    ->Args({192, 196, 0, 255})
    ->Unit(benchmark::kMicrosecond);

// Particles: a small picture turned, scaled to `size` pixels and added, a hundred times over.
void BM_AddedParticles(benchmark::State& state) {
  Screen screen;
  SurfacePainter painter(screen.surface);
  const Picture picture = CharacterPicture(32, 32);
  const int particles = 100, size = static_cast<int>(state.range(0));
  const SDL_Color colour{255, 224, 145, 255};
  const std::vector<SDL_Vertex> vertices = ScatteredQuads(particles, size, colour);
  const std::uint8_t tint[4] = {colour.r, colour.g, colour.b, colour.a};
  const SurfacePainter::Box clip{0, 0, kScreenWidth, kScreenHeight};
  for (auto _ : state) {
    // One call a particle, as the renderer draws them.
    for (int i = 0; i < particles; ++i) {
      painter.DrawTriangles(&picture, vertices.data() + 6 * i, 6, tint, SurfacePainter::Blend::Add, clip);
    }
    benchmark::ClobberMemory();
  }
  PerPixel(state, particles * size * size);
}
BENCHMARK(BM_AddedParticles)->Arg(24)->Arg(40)->Unit(benchmark::kMicrosecond);

// Sparks: small quads of one colour added over the screen.
void BM_AddedSparks(benchmark::State& state) {
  Screen screen;
  SurfacePainter painter(screen.surface);
  const int sparks = static_cast<int>(state.range(0)), size = static_cast<int>(state.range(1));
  const SDL_Color colour{255, 220, 120, 180};
  const std::vector<SDL_Vertex> vertices = ScatteredQuads(sparks, size, colour);
  const std::uint8_t tint[4] = {colour.r, colour.g, colour.b, colour.a};
  const SurfacePainter::Box clip{0, 0, kScreenWidth, kScreenHeight};
  for (auto _ : state) {
    painter.DrawTriangles(nullptr, vertices.data(), static_cast<int>(vertices.size()), tint, SurfacePainter::Blend::Add,
                          clip);
    benchmark::ClobberMemory();
  }
  PerPixel(state, sparks * size * size);
}
BENCHMARK(BM_AddedSparks)->Args({200, 12})->Args({60, 40})->Unit(benchmark::kMicrosecond);

// A full-screen picture scaled as it is drawn (before its scaled copy is ready). Args: picture
// width, height, 4 for a picture with alpha (drawn blended) or 3 for one without (drawn opaque).
void BM_ScaledFullScreen(benchmark::State& state) {
  Screen screen;
  SurfacePainter painter(screen.surface);
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const bool alpha = state.range(2) == 4;
  Picture picture = CharacterPicture(width, height);
  if (!alpha) picture = Picture(width, height, PixelFormat::RGB24);
  const int region[4] = {0, 0, width, height};
  const std::uint8_t colour[4] = {255, 255, 255, 255};
  const SurfacePainter::Box clip{0, 0, kScreenWidth, kScreenHeight};
  for (auto _ : state) {
    painter.DrawScaled(picture, region, 0, 0, kScreenWidth, kScreenHeight, colour,
                       alpha ? SurfacePainter::Blend::Blend : SurfacePainter::Blend::None, clip);
    benchmark::ClobberMemory();
  }
  PerPixel(state, kScreenWidth * kScreenHeight);
}
BENCHMARK(BM_ScaledFullScreen)->Args({720, 1560, 3})->Args({720, 1560, 4})->Unit(benchmark::kMillisecond);

// The completion panel's shade: the whole screen under a translucent colour.
void BM_FullScreenShade(benchmark::State& state) {
  Screen screen;
  SurfacePainter painter(screen.surface);
  const std::uint8_t colour[4] = {0, 0, 0, 150};
  const SurfacePainter::Box clip{0, 0, kScreenWidth, kScreenHeight};
  for (auto _ : state) {
    painter.Fill(0, 0, kScreenWidth, kScreenHeight, colour, SurfacePainter::Blend::Blend, clip);
    benchmark::ClobberMemory();
  }
  PerPixel(state, kScreenWidth * kScreenHeight);
}
BENCHMARK(BM_FullScreenShade)->Unit(benchmark::kMillisecond);

}  // namespace
