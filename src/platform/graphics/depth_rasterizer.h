#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/graphics/picture.h"

namespace glimmer {

// A picture's texels as packed RGBA bytes (memory order R, G, B, A), rows from the bottom as in
// the picture, ready for fast bilinear sampling.
class TextureSampler {
 public:
  explicit TextureSampler(const Picture& picture);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Bilinear, clamped at the edges; u, v from the lower-left corner. Inline: it runs per pixel.
  std::uint32_t Sample(float u, float v) const {
    const float fx = (u < 0 ? 0 : u > 1 ? 1 : u) * scaleX_ - 0.5f;
    const float fy = (v < 0 ? 0 : v > 1 ? 1 : v) * scaleY_ - 0.5f;
    // Shifted by one before truncating, so the floor of values down to -0.5 is right.
    const int x0 = static_cast<int>(fx + 1) - 1, y0 = static_cast<int>(fy + 1) - 1;
    const auto wx = static_cast<std::uint32_t>((fx - static_cast<float>(x0)) * 256.0f);
    const auto wy = static_cast<std::uint32_t>((fy - static_cast<float>(y0)) * 256.0f);
    const int xa = x0 < 0 ? 0 : x0, xb = x0 + 1 > lastX_ ? lastX_ : x0 + 1;
    const int ya = y0 < 0 ? 0 : y0, yb = y0 + 1 > lastY_ ? lastY_ : y0 + 1;
    const std::uint32_t* rowA = texels_.data() + static_cast<std::size_t>(ya) * static_cast<std::size_t>(width_);
    const std::uint32_t* rowB = texels_.data() + static_cast<std::size_t>(yb) * static_cast<std::size_t>(width_);
    return Lerp(Lerp(rowA[xa], rowA[xb], wx), Lerp(rowB[xa], rowB[xb], wx), wy);
  }
  // Texel coordinates in 16.16 fixed point (texel centres at .5), from u or v clamped to 0..1.
  std::int32_t FixedX(float u) const { return static_cast<std::int32_t>(((u < 0 ? 0 : u > 1 ? 1 : u) * scaleX_ - 0.5f) * 65536.0f); }
  std::int32_t FixedY(float v) const { return static_cast<std::int32_t>(((v < 0 ? 0 : v > 1 ? 1 : v) * scaleY_ - 0.5f) * 65536.0f); }
  // Bilinear at fixed-point texel coordinates from FixedX / FixedY.
  std::uint32_t SampleFixed(std::int32_t tx, std::int32_t ty) const {
    const int x0 = tx >> 16, y0 = ty >> 16;  // arithmetic shift: the floor, also just below 0
    const auto wx = static_cast<std::uint32_t>((tx >> 8) & 0xFF), wy = static_cast<std::uint32_t>((ty >> 8) & 0xFF);
    const int xa = x0 < 0 ? 0 : x0, xb = x0 + 1 > lastX_ ? lastX_ : x0 + 1;
    const int ya = y0 < 0 ? 0 : y0, yb = y0 + 1 > lastY_ ? lastY_ : y0 + 1;
    const std::uint32_t* rowA = texels_.data() + static_cast<std::size_t>(ya) * static_cast<std::size_t>(width_);
    const std::uint32_t* rowB = texels_.data() + static_cast<std::size_t>(yb) * static_cast<std::size_t>(width_);
    return Lerp(Lerp(rowA[xa], rowA[xb], wx), Lerp(rowB[xa], rowB[xb], wx), wy);
  }
  // Blend of two packed texels by w / 256 toward b, two channels per multiply.
  static std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t iw = 256 - w;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
  }
  bool Opaque() const { return opaque_; }

 private:
  int width_ = 0;
  int height_ = 0;
  int lastX_ = 0, lastY_ = 0;
  float scaleX_ = 0, scaleY_ = 0;
  bool opaque_ = true;
  std::vector<std::uint32_t> texels_;
};

// A corner of a triangle on the target: pixel position (x right, y down from the top-left),
// distance in front of the eye, texture coordinates and a brightness factor (lighting).
struct RasterVertex {
  float x = 0;
  float y = 0;
  float depth = 1;
  float u = 0;
  float v = 0;
  float shade = 1;
};

// Draws textured triangles into a colour buffer with a depth buffer: nearest wins per pixel,
// whatever the drawing order, and textures are interpolated perspective-correct (no swimming on
// a page seen at an angle). Texels with alpha below one half are not drawn (cut-outs). The colour
// buffer is packed RGBA bytes, rows from the top, as streaming textures want them.
class DepthRasterizer {
 public:
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Clear(std::uint32_t rgba);
  // Pixel bounds (x, y from the top, exclusive ends) of a part of the buffer.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    Box Union(const Box& o) const;
  };

  // Whole-buffer copies, for keeping a drawn layer and starting later frames from it.
  void SaveLayer();
  void RestoreLayer();
  // Puts back the kept layer inside `box` only (what the last moving things covered).
  void RestoreLayer(const Box& box);
  // The bounds of every pixel drawn since the last call, which starts a new count.
  Box TakeDrawnBox();
  bool HasLayer() const { return !layerColour_.empty(); }
  void DropLayer();

  // `texture` null: the tint alone. The tint multiplies the texels; shade multiplies both.
  void DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const TextureSampler* texture,
                    Color tint);

  const std::uint32_t* Pixels() const { return colour_.data(); }
  std::uint32_t PixelAt(int x, int yFromTop) const { return colour_[static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)]; }
  // Pixels drawn since the last Clear or RestoreLayer (depth test passed), for measurements.
  std::uint64_t PixelsDrawn() const { return drawn_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> colour_;
  std::vector<float> nearness_;  // 1 / depth; 0 = nothing drawn
  std::vector<std::uint32_t> layerColour_;
  std::vector<float> layerNearness_;
  std::uint64_t drawn_ = 0;
  Box drawnBox_{1 << 30, 1 << 30, -1, -1};
};

}  // namespace glimmer
