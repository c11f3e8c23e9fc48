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
  // Bilinear, clamped at the edges; u, v from the lower-left corner.
  std::uint32_t Sample(float u, float v) const;
  bool Opaque() const { return opaque_; }

 private:
  int width_ = 0;
  int height_ = 0;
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
  // Whole-buffer copies, for keeping a drawn layer and starting later frames from it.
  void SaveLayer();
  void RestoreLayer();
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
};

}  // namespace glimmer
