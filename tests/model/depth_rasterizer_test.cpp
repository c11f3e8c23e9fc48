#include <gtest/gtest.h>

#include "platform/graphics/depth_rasterizer.h"

namespace glimmer {
namespace {

constexpr std::uint32_t kRed = 0xFF0000FFu, kBlue = 0xFFFF0000u;

void Square(DepthRasterizer& r, float depth, Color tint) {
  const RasterVertex a{2, 2, depth, 0, 0, 1}, b{30, 2, depth, 1, 0, 1}, c{30, 30, depth, 1, 1, 1},
      d{2, 30, depth, 0, 1, 1};
  r.DrawTriangle(a, b, c, nullptr, tint);
  r.DrawTriangle(a, c, d, nullptr, tint);
}

TEST(DepthRasterizer, TheNearerSurfaceWinsWhateverTheDrawingOrder) {
  for (const bool nearFirst : {true, false}) {
    DepthRasterizer r;
    r.Resize(32, 32);
    r.Clear(0);
    if (nearFirst) Square(r, 1, {1, 0, 0, 1});
    Square(r, 2, {0, 0, 1, 1});
    if (!nearFirst) Square(r, 1, {1, 0, 0, 1});
    EXPECT_EQ(r.PixelAt(16, 16), kRed) << (nearFirst ? "near first" : "far first");
  }
}

TEST(DepthRasterizer, SharedEdgesAreFilledOnceWithoutGaps) {
  DepthRasterizer r;
  r.Resize(32, 32);
  r.Clear(0);
  Square(r, 1, {0, 0, 1, 1});
  // Every pixel centre inside the square is drawn exactly once: no seam along the diagonal.
  EXPECT_EQ(r.PixelsDrawn(), 28u * 28u);
  for (int i = 3; i < 29; ++i) EXPECT_EQ(r.PixelAt(i, i), kBlue) << i;
  EXPECT_EQ(r.PixelAt(1, 1), 0u);
}

TEST(DepthRasterizer, TexturesFollowThePerspectiveNotTheScreen) {
  // A texture whose left half is black and right half white, on a quad whose right edge is four
  // times as far: the far half is squeezed, so the texture's middle lies at 80% of the width, not
  // at half, where an affine mapping would put it.
  Picture halves(2, 1, PixelFormat::RGB24);
  halves.SetPixel(0, 0, {0, 0, 0, 255});
  halves.SetPixel(1, 0, {255, 255, 255, 255});
  const TextureSampler sampler(halves);
  DepthRasterizer r;
  r.Resize(100, 10);
  r.Clear(0);
  const RasterVertex a{0, 0, 1, 0, 0, 1}, b{100, 0, 4, 1, 0, 1}, c{100, 10, 4, 1, 1, 1}, d{0, 10, 1, 0, 1, 1};
  r.DrawTriangle(a, b, c, &sampler, Color::White());
  r.DrawTriangle(a, c, d, &sampler, Color::White());
  const auto grey = [&](int x) { return static_cast<int>(r.PixelAt(x, 5) & 0xFFu); };
  EXPECT_LT(grey(50), 40) << "an affine mapping would show the middle grey here";
  EXPECT_NEAR(grey(80), 128, 40);
  EXPECT_GT(grey(95), 215);
}

TEST(DepthRasterizer, CutOutTexelsAndDegenerateTrianglesDrawNothing) {
  Picture clear(1, 1, PixelFormat::RGBA32);
  clear.SetPixel(0, 0, {255, 255, 255, 0});
  const TextureSampler sampler(clear);
  DepthRasterizer r;
  r.Resize(8, 8);
  r.Clear(0);
  r.DrawTriangle({0, 0, 1, 0, 0, 1}, {8, 0, 1, 1, 0, 1}, {0, 8, 1, 0, 1, 1}, &sampler, Color::White());
  r.DrawTriangle({0, 0, 1}, {8, 8, 1}, {4, 4, 1}, nullptr, Color::White());  // a line
  r.DrawTriangle({0, 0, -1}, {8, 0, 1}, {0, 8, 1}, nullptr, Color::White());  // behind the eye
  EXPECT_EQ(r.PixelsDrawn(), 0u);
}

}  // namespace
}  // namespace glimmer
