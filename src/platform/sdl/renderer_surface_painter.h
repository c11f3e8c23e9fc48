#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/picture.h"

struct SDL_Surface;
struct SDL_Vertex;

namespace glimmer {

// Paints straight into the headless renderer's surface what SDL's generic software paths draw
// slowly: pictures scaled as they are drawn (until their scaled copy is ready), translucent flat
// rectangles, and textured triangles of one colour (the character's quads, sparks, radial fills).
// Sampling is nearest. A triangle's row is sampled into a run of texels (four at a time with
// SSE2) and the run blended at once (SSE2 where there is one; the scalar forms give the same values). The value of every pixel depends only on the shape drawn, never on the
// clip: a shape drawn clipped in parts gives exactly the pixels of the shape drawn whole.
class SurfacePainter {
 public:
  enum class Blend { None, Blend, Add };
  // Target pixels, x0/y0 inclusive, x1/y1 exclusive.
  struct Box {
    int x0, y0, x1, y1;
  };

  // The surface must be 32-bit ARGB and outlive the painter.
  explicit SurfacePainter(SDL_Surface* surface) : surface_(surface) {}

  // A region of the picture (picture pixels from the lower-left: x, y, width, height) scaled over
  // the rectangle at x0, y0 (from the top-left), each texel multiplied by `colour` (RGBA bytes).
  // `under` as for DrawCopy.
  void DrawScaled(const Picture& picture, const int region[4], int x0, int y0, int width, int height,
                  const std::uint8_t colour[4], Blend blend, Box clip, const std::uint32_t* under = nullptr,
                  int underStride = 0);
  // A picture already at its drawn size (ARGB, rows from the top, `width` apart), its top-left
  // corner at x0, y0, each texel multiplied by `colour`. `opaque`: every texel's alpha is 255.
  // With `under` (ARGB, rows `underStride` pixels apart, in the surface's place), the copy is blended
  // over it instead of over what the surface holds: the surface gets what restoring `under` and then
  // drawing the copy would give, in one pass.
  void DrawCopy(const std::uint32_t* pixels, int width, int height, int x0, int y0, bool opaque,
                const std::uint8_t colour[4], Box clip, const std::uint32_t* under = nullptr, int underStride = 0);
  // A rectangle of one colour.
  void Fill(int x0, int y0, int width, int height, const std::uint8_t colour[4], Blend blend, Box clip);
  // Triangles from `count` vertices (three a triangle) on whole pixels, texture coordinates from
  // the picture's top-left (null picture: flat colour), all of `colour`.
  void DrawTriangles(const Picture* picture, const SDL_Vertex* vertices, int count, const std::uint8_t colour[4],
                     Blend blend, Box clip);

 private:
  Box Inside(Box box) const;

  SDL_Surface* surface_;
  std::vector<int> columns_;
  std::vector<std::uint32_t> row_;
};

}  // namespace glimmer
