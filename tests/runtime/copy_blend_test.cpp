#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sdl/renderer_surface_painter.h"

namespace glimmer {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr MakeSurface(int width, int height) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
}

// Pixels that reach every byte value in every channel across a picture of a few hundred pixels.
std::vector<std::uint32_t> Pattern(int count, std::uint32_t seed, bool opaque) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(count));
  std::uint32_t state = seed;
  for (auto& pixel : pixels) {
    state = state * 1664525u + 1013904223u;
    pixel = opaque ? (state | 0xFF000000u) : state;
  }
  return pixels;
}

std::uint32_t& At(SDL_Surface* surface, int x, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch)[x];
}

// An opaque copy drawn untinted at one alpha: each channel is the rounded s * a + d * (255 - a)
// over 255 (the alpha channel's source counting as 255), on any row length (the wide steps and
// the single pixels after them), drawn over the surface or over a separate picture.
TEST(CopyBlendTest, OpaqueCopyAtOneAlphaBlendsEveryChannelRounded) {
  struct Case {
    int width;
    std::uint8_t alpha;
  };
  const Case cases[] = {{1, 128}, {7, 1}, {16, 254}, {37, 77}, {61, 200}};
  for (const Case& c : cases) {
    for (bool overSeparatePicture : {false, true}) {
      SCOPED_TRACE(testing::Message() << "width " << c.width << ", alpha " << int(c.alpha)
                                      << (overSeparatePicture ? ", over a separate picture" : ""));
      const int height = 5, border = 3;
      SurfacePtr surface = MakeSurface(c.width + 2 * border, height);
      ASSERT_TRUE(surface);
      const std::vector<std::uint32_t> copy = Pattern(c.width * height, 7u + c.width, true);
      const std::vector<std::uint32_t> below = Pattern(surface->w * height, 99u + c.alpha, false);
      const std::vector<std::uint32_t> stale = Pattern(surface->w * height, 5u, false);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < surface->w; ++x) At(surface.get(), x, y) = (overSeparatePicture ? stale : below)[y * surface->w + x];
      }
      SurfacePainter painter(surface.get());
      const std::uint8_t colour[4] = {255, 255, 255, c.alpha};
      painter.DrawCopy(copy.data(), c.width, height, border, 0, true, colour, {0, 0, surface->w, height},
                       overSeparatePicture ? below.data() : nullptr, surface->w);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < surface->w; ++x) {
          const std::uint32_t d = below[y * surface->w + x];
          const bool inside = x >= border && x < border + c.width;
          std::uint32_t expected = inside ? 0 : (overSeparatePicture ? stale : below)[y * surface->w + x];
          if (inside) {
            const std::uint32_t s = copy[y * c.width + x - border];
            for (int shift = 0; shift < 32; shift += 8) {
              const std::uint32_t mixed = ((s >> shift & 0xFF) * c.alpha + (d >> shift & 0xFF) * (255u - c.alpha) + 127) / 255;
              expected |= mixed << shift;
            }
          }
          ASSERT_EQ(At(surface.get(), x, y), expected) << "pixel " << x << ", " << y;
        }
      }
    }
  }
}

// Over a separate picture, any copy (translucent texels, runs of clear ones, tinted) gives what
// putting that picture on the surface and drawing the copy over it gives; inside the clip only.
TEST(CopyBlendTest, CopyOverASeparatePictureEqualsPuttingItBackFirst) {
  const int width = 45, height = 6;
  std::vector<std::uint32_t> translucent = Pattern(width * height, 3u, false);
  for (int i = 0; i < 12; ++i) translucent[static_cast<std::size_t>(i)] &= 0x00FFFFFFu;   // a run of clear texels
  for (int i = 12; i < 20; ++i) translucent[static_cast<std::size_t>(i)] |= 0xFF000000u;  // and one of opaque ones
  const std::vector<std::uint32_t> below = Pattern(width * height, 11u, false);
  const std::vector<std::uint32_t> stale = Pattern(width * height, 17u, false);
  const std::uint8_t colours[][4] = {{255, 255, 255, 255}, {255, 255, 255, 90}, {200, 120, 255, 170}};
  const SurfacePainter::Box clip{2, 1, width - 3, height};
  for (const auto& colour : colours) {
    for (bool opaque : {false, true}) {
      std::vector<std::uint32_t> copy = translucent;
      if (opaque) {
        for (auto& pixel : copy) pixel |= 0xFF000000u;
      }
      SCOPED_TRACE(testing::Message() << "tint " << int(colour[0]) << " " << int(colour[1]) << " " << int(colour[2])
                                      << " " << int(colour[3]) << (opaque ? ", opaque copy" : ""));
      SurfacePtr restored = MakeSurface(width, height), fused = MakeSurface(width, height);
      ASSERT_TRUE(restored && fused);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          At(restored.get(), x, y) = below[y * width + x];
          At(fused.get(), x, y) = stale[y * width + x];
        }
      }
      SurfacePainter(restored.get()).DrawCopy(copy.data(), width, height, 0, 0, opaque, colour, clip);
      SurfacePainter(fused.get()).DrawCopy(copy.data(), width, height, 0, 0, opaque, colour, clip, below.data(), width);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const bool inside = x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1;
          const std::uint32_t expected = inside ? At(restored.get(), x, y) : stale[y * width + x];
          ASSERT_EQ(At(fused.get(), x, y), expected) << "pixel " << x << ", " << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace glimmer
