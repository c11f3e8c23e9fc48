/*
 * Checks SurfacePainter against a slow reference that works out each pixel by plain arithmetic.
 * Target supplies a patterned surface, Pattern a picture and Quad the triangles; Draw walks each
 * triangle over a copy of the surface's pixels and sends covered ones through Expected, which
 * tints and blends. The tests take that copy before the painter touches the surface, let the
 * painter draw, then compare pixel vectors laid out row by row from the top. Mesh coverage and
 * clipped drawing are checked without the reference, by counting pixels and by comparing two
 * drawings.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/graphics/picture.h"
#include "platform/sdl/renderer_surface_painter.h"

namespace glimmer {
namespace {

using Blend = SurfacePainter::Blend;

constexpr int kWidth = 160, kHeight = 120;

// Round to nearest of v / 255, written plainly.
std::uint32_t Over255(std::uint32_t v) { return (v + 127) / 255; }

struct Argb {
  std::uint32_t a, r, g, b;
};

// Alpha sits in the top byte, matching SDL_PIXELFORMAT_ARGB8888. The shift binds tighter than the
// mask, so each channel is moved down first and masked afterwards.
Argb Split(std::uint32_t p) { return {p >> 24, p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}; }
std::uint32_t Join(Argb c) { return c.a << 24 | c.r << 16 | c.g << 8 | c.b; }

// A texel (alpha 255 when the picture has none) multiplied by the tint and put over a pixel.
std::uint32_t Expected(std::uint32_t pixel, Argb texel, const std::uint8_t tint[4], Blend blend) {
  const Argb d = Split(pixel);
  // The tint is ordered red, green, blue, alpha while Argb starts with alpha, so tint[3] comes
  // first. A channel of 200 under a tint of 120 gives (24000 + 127) / 255 = 94.
  const Argb c{Over255(texel.a * tint[3]), Over255(texel.r * tint[0]), Over255(texel.g * tint[1]), Over255(texel.b * tint[2])};
  switch (blend) {
    // Without blending the pixel is replaced and ends up opaque, whatever alpha the texel or the
    // tint has.
    case Blend::None:
      return Join({255, c.r, c.g, c.b});
    // Both products are summed before the one division, so rounding happens once per channel;
    // rounding each product separately could differ by one. At alpha 0 the pixel is unchanged, at
    // 255 it becomes the tinted texel.
    case Blend::Blend: {
      const std::uint32_t keep = 255 - c.a;
      return Join({Over255(255 * c.a + d.a * keep), Over255(c.r * c.a + d.r * keep), Over255(c.g * c.a + d.g * keep),
                   Over255(c.b * c.a + d.b * keep)});
    }
    // The target's own alpha is kept, and each colour channel stops at 255 instead of wrapping
    // into its neighbour.
    case Blend::Add:
      return Join({d.a, std::min(255u, d.r + Over255(c.r * c.a)), std::min(255u, d.g + Over255(c.g * c.a)),
                   std::min(255u, d.b + Over255(c.b * c.a))});
  }
  return pixel;
}

// Owns an SDL surface of the test size and frees it at the end. Copying is deleted because two
// owners would free the same surface. Every Target starts with the same pixels, so drawings on two
// of them can be compared.
class Target {
 public:
  Target() : surface_(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)) {
    // Colours and alphas that differ from pixel to pixel, so a wrong blend shows.
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        At(x, y) = Join({static_cast<std::uint32_t>(x * 7 + y * 3) & 0xFF, static_cast<std::uint32_t>(x * 5) & 0xFF,
                         static_cast<std::uint32_t>(y * 9) & 0xFF, static_cast<std::uint32_t>(x ^ y) & 0xFF});
      }
    }
  }
  ~Target() { SDL_FreeSurface(surface_); }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  SDL_Surface* surface() { return surface_; }
  std::uint32_t& At(int x, int y) {
    // The pitch is in bytes and may be larger than a row of pixels, so the row is found through a
    // byte pointer before indexing by x.
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) + y * surface_->pitch)[x];
  }
  // Copies the rows without any padding between them, so pixel x, y is at y * kWidth + x.
  std::vector<std::uint32_t> Pixels() {
    std::vector<std::uint32_t> all;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) all.push_back(At(x, y));
    }
    return all;
  }

 private:
  SDL_Surface* surface_;
};

// Texels that all differ, alphas clear, translucent and opaque.
Picture Pattern(int width, int height, PixelFormat format) {
  Picture picture(width, height, format);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The alpha pattern shifts by two from row to row: row 0 reads 255, 0, 255, 140 and row 1
      // reads 255, 140, 255, 0. In an RGB24 picture the reference ignores these values.
      const std::uint8_t alphas[4] = {255, 0, 255, 140};
      picture.SetPixel(x, y, {static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(y * 53 + 7),
                              static_cast<std::uint8_t>(x * 13 + y * 29 + 100), alphas[(x + 2 * y) % 4]});
    }
  }
  return picture;
}

// A rectangle turned about its centre as the renderer gives it: two triangles (corners 0 1 2 and
// 0 2 3), vertices on whole pixels, texture coordinates from the picture's top-left.
std::vector<SDL_Vertex> Quad(float cx, float cy, float width, float height, float degrees, bool mirrored = false) {
  const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
  const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  SDL_Vertex quad[4];
  for (int i = 0; i < 4; ++i) {
    // Mirroring flips only the positions; the texture coordinates stay with their corners, so the
    // picture appears reversed and the winding turns round.
    const float x = corners[i][0] * width * (mirrored ? -1 : 1), y = corners[i][1] * height;
    // Adding 0.5 before floor rounds to the nearest whole pixel. EdgeAt and the area in Draw cast
    // positions to integers, so a fraction here would be lost there.
    quad[i] = SDL_Vertex{{std::floor(cx + c * x - s * y + 0.5f), std::floor(cy + s * x + c * y + 0.5f)},
                         {255, 255, 255, 255},
                         {corners[i][0] + 0.5f, corners[i][1] + 0.5f}};
  }
  return {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]};
}

// Twice the signed area of a, b, p, p taken at a pixel centre (coordinates doubled).
long EdgeAt(const SDL_Vertex& a, const SDL_Vertex& b, long px, long py) {
  // Doubling turns the centre px + 0.5 into the whole number 2 * px + 1, so the sign of the result
  // is exact, with no rounding to blur which side a centre is on.
  const long ax = static_cast<long>(a.position.x) * 2, ay = static_cast<long>(a.position.y) * 2;
  const long bx = static_cast<long>(b.position.x) * 2, by = static_cast<long>(b.position.y) * 2;
  return (bx - ax) * (2 * py + 1 - ay) - (by - ay) * (2 * px + 1 - ax);
}

// What the painter must give, pixel by pixel: a pixel belongs to a triangle when its centre is
// inside, or on a top or left edge; its texel is the one under its centre. Pixels whose centre
// falls within a hair of a texel's border may take either texel; they are marked unsure.
struct Reference {
  std::vector<std::uint32_t> pixels;
  std::vector<bool> unsure;
};

// Takes the pixels by value and changes its own copy. Triangles are applied in the order given,
// three vertices each, and a null picture stands for opaque white, which leaves just the tint.
Reference Draw(std::vector<std::uint32_t> pixels, const Picture* picture, const std::vector<SDL_Vertex>& vertices,
               const std::uint8_t tint[4], Blend blend) {
  std::vector<bool> unsure(pixels.size(), false);
  // Vertices left over after the last full triangle are ignored.
  for (std::size_t first = 0; first + 2 < vertices.size(); first += 3) {
    SDL_Vertex v[3] = {vertices[first], vertices[first + 1], vertices[first + 2]};
    const long area = static_cast<long>(v[1].position.x - v[0].position.x) * static_cast<long>(v[2].position.y - v[0].position.y) -
                      static_cast<long>(v[2].position.x - v[0].position.x) * static_cast<long>(v[1].position.y - v[0].position.y);
    // A triangle without area covers nothing, and its zero area would be the divisor of the
    // weights below.
    if (area == 0) continue;
    // Swapping two whole vertices, texture coordinates included, gives every triangle the same
    // winding, so inside centres have positive edge values however the caller ordered them.
    if (area < 0) std::swap(v[1], v[2]);
    for (long py = 0; py < kHeight; ++py) {
      for (long px = 0; px < kWidth; ++px) {
        long e[3];
        bool inside = true;
        for (int i = 0; i < 3; ++i) {
          const SDL_Vertex &a = v[i], &b = v[(i + 1) % 3];
          e[i] = EdgeAt(a, b, px, py);
          const bool topLeft = (a.position.y == b.position.y && b.position.x < a.position.x) || b.position.y > a.position.y;
          if (e[i] < 0 || (e[i] == 0 && !topLeft)) inside = false;
        }
        if (!inside) continue;
        const std::size_t at = static_cast<std::size_t>(py * kWidth + px);
        Argb texel{255, 255, 255, 255};
        if (picture) {
          const double whole = static_cast<double>(e[0] + e[1] + e[2]);
          // Each edge value, divided by their sum, is the weight of the corner opposite that edge:
          // e[2] runs from corner 2 to corner 0 and so weighs corner 1, while e[0] weighs corner
          // 2. Corner 0 gets the rest, which is why the formulas below start from its coordinates.
          const double w1 = static_cast<double>(e[2]) / whole, w2 = static_cast<double>(e[0]) / whole;
          const double u = v[0].tex_coord.x + (v[1].tex_coord.x - v[0].tex_coord.x) * w1 + (v[2].tex_coord.x - v[0].tex_coord.x) * w2;
          const double t = v[0].tex_coord.y + (v[1].tex_coord.y - v[0].tex_coord.y) * w1 + (v[2].tex_coord.y - v[0].tex_coord.y) * w2;
          const double fu = u * picture->Width(), ft = t * picture->Height();
          // The margin is 0.002 of a texel. Once marked, a pixel stays unsure even if a later
          // triangle covers it clearly, since the earlier result may still show through the blend.
          if (std::fabs(fu - std::round(fu)) < 2e-3 || std::fabs(ft - std::round(ft)) < 2e-3) unsure[at] = true;
          // The clamp keeps a coordinate of exactly 1, or one a rounding error outside the
          // picture, on the border texel.
          const int column = std::clamp(static_cast<int>(std::floor(fu)), 0, picture->Width() - 1);
          const int fromTop = std::clamp(static_cast<int>(std::floor(ft)), 0, picture->Height() - 1);
          // Texture coordinates count rows from the top but GetPixel counts them from the bottom:
          // in a picture 31 high, fromTop 0 is row 30.
          const Color32 c = picture->GetPixel(column, picture->Height() - 1 - fromTop);
          texel = {picture->Format() == PixelFormat::RGBA32 ? c.a : 255u, c.r, c.g, c.b};
        }
        // Reads the running result and not the original pixel, so overlapping triangles blend on
        // top of each other.
        pixels[at] = Expected(pixels[at], texel, tint, blend);
      }
    }
  }
  return {std::move(pixels), std::move(unsure)};
}

// One drawing to compare. With flat set, no picture is passed and the tint alone is the colour;
// the 1 x 1 picture size is then only a filler.
struct Case {
  const char* what;
  PixelFormat format;
  int pictureWidth, pictureHeight;
  std::vector<SDL_Vertex> vertices;
  std::uint8_t tint[4];
  Blend blend;
  bool flat = false;
};

// Turned, scaled up and down, mirrored, thin, in every blend, tinted and not: every pixel as the
// plain rules above give it.
TEST(SurfacePainterTest, TrianglesGiveThePixelsOfThePlainRules) {
  std::vector<SDL_Vertex> thin = {{{10, 5}, {}, {0, 0}}, {{150, 9}, {}, {1, 0.2f}}, {{12, 8}, {}, {0.1f, 1}}};
  // Three triangles share the centre 80, 60 and leave the left side open, so neighbours meet along
  // edges that are neither upright nor level.
  std::vector<SDL_Vertex> fan = {{{80, 60}, {}, {0.5f, 0.5f}}, {{20, 10}, {}, {0, 0}},   {{140, 14}, {}, {1, 0}},
                                 {{80, 60}, {}, {0.5f, 0.5f}}, {{140, 14}, {}, {1, 0}},  {{150, 110}, {}, {1, 1}},
                                 {{80, 60}, {}, {0.5f, 0.5f}}, {{150, 110}, {}, {1, 1}}, {{5, 100}, {}, {0, 1}}};
  // Two triangles on one short edge, apart on the rows above it: a bow tie, not a quad.
  std::vector<SDL_Vertex> bowTie = {{{70, 40}, {}, {0.4f, 0.4f}}, {{150, 10}, {}, {1, 0}},   {{90, 60}, {}, {0.6f, 0.6f}},
                                    {{70, 40}, {}, {0.4f, 0.4f}}, {{90, 60}, {}, {0.6f, 0.6f}}, {{10, 10}, {}, {0, 0.1f}}};
  const Case cases[] = {
      {"a bow tie", PixelFormat::RGBA32, 29, 31, bowTie, {255, 255, 255, 255}, Blend::Blend},
      {"turned a little, scaled up, opaque tint", PixelFormat::RGBA32, 19, 21, Quad(80, 60, 90, 70, 8), {255, 255, 255, 255}, Blend::Blend},
      {"turned, scaled down, translucent tint", PixelFormat::RGBA32, 97, 83, Quad(70, 55, 60, 50, -33), {200, 120, 255, 170}, Blend::Blend},
      {"mirrored and turned", PixelFormat::RGBA32, 16, 16, Quad(80, 60, 100, 80, 100, true), {255, 255, 255, 255}, Blend::Blend},
      {"no blend: the texels' alpha counts for nothing", PixelFormat::RGBA32, 23, 17, Quad(80, 60, 110, 90, 21), {255, 255, 255, 255}, Blend::None},
      {"no blend, tinted", PixelFormat::RGB24, 23, 17, Quad(80, 60, 110, 90, -47), {90, 255, 200, 255}, Blend::None},
      {"added, tinted", PixelFormat::RGBA32, 12, 12, Quad(80, 60, 70, 70, 45), {255, 220, 120, 180}, Blend::Add},
      {"a picture without alpha, translucent", PixelFormat::RGB24, 31, 9, Quad(75, 62, 130, 40, 12), {255, 255, 255, 128}, Blend::Blend},
      {"a thin sliver", PixelFormat::RGBA32, 40, 40, thin, {255, 255, 255, 255}, Blend::Blend},
      {"a fan", PixelFormat::RGBA32, 33, 29, fan, {255, 255, 255, 230}, Blend::Blend},
      {"flat, translucent", PixelFormat::RGBA32, 1, 1, Quad(80, 60, 90, 70, 30), {30, 200, 90, 100}, Blend::Blend, true},
      {"flat, opaque", PixelFormat::RGBA32, 1, 1, Quad(80, 60, 90, 70, -30), {30, 200, 90, 255}, Blend::None, true},
      {"flat, added", PixelFormat::RGBA32, 1, 1, fan, {250, 100, 60, 200}, Blend::Add, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture picture = Pattern(c.pictureWidth, c.pictureHeight, c.format);
    const Picture* drawn = c.flat ? nullptr : &picture;
    Target target;
    // The starting pixels must be read here, before the painter changes the surface; afterwards
    // they would already contain the drawing under test.
    const Reference expected = Draw(target.Pixels(), drawn, c.vertices, c.tint, c.blend);
    SurfacePainter painter(target.surface());
    painter.DrawTriangles(drawn, c.vertices.data(), static_cast<int>(c.vertices.size()), c.tint, c.blend, {0, 0, kWidth, kHeight});
    const std::vector<std::uint32_t> actual = target.Pixels();
    int wrong = 0, sure = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
      if (expected.unsure[i]) continue;
      ++sure;
      // Every mismatch is counted, but only the first five are printed. The increment runs only
      // when the pixels differ, because && stops early.
      if (actual[i] != expected.pixels[i] && ++wrong <= 5) {
        ADD_FAILURE() << "pixel " << i % kWidth << "," << i / kWidth << ": " << std::hex << actual[i] << " instead of "
                      << expected.pixels[i];
      }
    }
    EXPECT_EQ(wrong, 0);
    // Guards against passing by skipping: more than 17280 of the 19200 pixels must have been
    // compared.
    EXPECT_GT(sure, static_cast<int>(actual.size()) * 9 / 10);
  }
}

// The triangles of a mesh meet without seams or overlaps: a grid of cells, each split into two
// triangles along one diagonal or the other, its inner corners moved, added once over black,
// covers its rectangle exactly once.
TEST(SurfacePainterTest, MeshesCoverTheirOutlineOnceWithoutSeams) {
  const int columns = 7, rows = 5, x0 = 6, y0 = 4, cell = 21;
  // The position depends only on i and j, so cells that share a corner get exactly the same
  // vertex. Border corners stay put, which keeps the outline a rectangle; inner ones move by at
  // most 6 across and 5 down, little enough that neighbours 21 apart keep their order. Corner 1, 1
  // moves from 27, 25 to 31, 25.
  auto corner = [&](int i, int j) {
    float x = static_cast<float>(x0 + i * cell), y = static_cast<float>(y0 + j * cell);
    if (i > 0 && i < columns && j > 0 && j < rows) {
      x += static_cast<float>((i * 7 + j * 3) % 13 - 6);
      y += static_cast<float>((i * 5 + j * 11) % 11 - 5);
    }
    return SDL_Vertex{{x, y}, {}, {static_cast<float>(i) / columns, static_cast<float>(j) / rows}};
  };
  std::vector<SDL_Vertex> mesh;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      const SDL_Vertex a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1), d = corner(i, j + 1);
      if ((i + j) % 2) {
        mesh.insert(mesh.end(), {a, b, c, a, c, d});
      } else {
        mesh.insert(mesh.end(), {b, d, a, b, c, d});  // the other diagonal, the other winding
      }
    }
  }
  const Picture white = [] {
    Picture p(3, 3, PixelFormat::RGB24);
    p.Fill({255, 255, 255, 255});
    return p;
  }();
  // The flat and the textured drawing must cover the same pixels; white texels leave the tint as
  // it is, so one set of checks serves both.
  for (const Picture* picture : {static_cast<const Picture*>(nullptr), &white}) {
    SCOPED_TRACE(picture ? "textured" : "flat");
    Target target;
    SDL_FillRect(target.surface(), nullptr, 0xFF000000u);
    SurfacePainter painter(target.surface());
    // Added over black, an alpha of 10 leaves red at 10 where one triangle drew and 20 where two
    // did. Zero inside the outline is therefore a seam, and more than 10 an overlap.
    const std::uint8_t tint[4] = {255, 255, 255, 10};
    painter.DrawTriangles(picture, mesh.data(), static_cast<int>(mesh.size()), tint, Blend::Add, {0, 0, kWidth, kHeight});
    int seams = 0, overlaps = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t red = target.At(x, y) >> 16 & 0xFF;
        // The outline spans columns 6 to 152 and rows 4 to 108, seven and five cells of 21 pixels.
        const bool in = x >= x0 && x < x0 + columns * cell && y >= y0 && y < y0 + rows * cell;
        if (in && red == 0) ++seams;
        if (red > 10) ++overlaps;
        if (!in && red != 0) ++outside;
      }
    }
    EXPECT_EQ(seams, 0);
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(outside, 0);
  }
}

// A shape drawn in parts, clipped to strips that cut its runs at every offset, gives the pixels
// of the shape drawn whole: a pixel's value depends on its place, never on where its run starts.
TEST(SurfacePainterTest, DrawingInClippedPartsGivesTheWholeDrawing) {
  const Picture picture = Pattern(37, 41, PixelFormat::RGBA32);
  const std::vector<SDL_Vertex> quad = Quad(80, 60, 120, 100, 17);
  const std::uint8_t tint[4] = {255, 230, 200, 190};
  for (Blend blend : {Blend::None, Blend::Blend, Blend::Add}) {
    SCOPED_TRACE(static_cast<int>(blend));
    Target whole, parts;
    SurfacePainter(whole.surface()).DrawTriangles(&picture, quad.data(), 6, tint, blend, {0, 0, kWidth, kHeight});
    SurfacePainter painter(parts.surface());
    // Strip widths run from 1 to 9 and start over, so strips begin at 0, 1, 3, 6, 10 and so on.
    // The clip holds its left, top, right and bottom edges, not a size, and the last strip is cut
    // at the target's width.
    for (int x = 0, width = 1; x < kWidth; x += width, width = width % 9 + 1) {
      painter.DrawTriangles(&picture, quad.data(), 6, tint, blend, {x, 0, std::min(x + width, kWidth), kHeight / 2});
      // The halves meet at row 60 without sharing a pixel; an overlap would blend those pixels
      // twice and break the comparison.
      painter.DrawTriangles(&picture, quad.data(), 6, tint, blend, {x, kHeight / 2, std::min(x + width, kWidth), kHeight});
    }
    EXPECT_EQ(parts.Pixels(), whole.Pixels());
  }
}

// Pictures scaled upright as they are drawn: each pixel shows the texel under its centre (the
// region's rows counted from its lower-left), blended as the plain rules say.
TEST(SurfacePainterTest, ScaledPicturesGiveThePixelsOfThePlainRules) {
  struct ScaledCase {
    const char* what;
    PixelFormat format;
    int pictureWidth, pictureHeight;
    int region[4];  // x, y from the lower-left, width, height
    int x0, y0, width, height;
    std::uint8_t tint[4];
    Blend blend;
  };
  const ScaledCase cases[] = {
      {"no alpha, scaled up, its top row and last column too", PixelFormat::RGB24, 17, 13, {0, 0, 17, 13}, 7, 9, 61, 47, {255, 255, 255, 255}, Blend::None},
      {"no alpha, a region scaled down, tinted", PixelFormat::RGB24, 41, 37, {5, 3, 30, 29}, 3, 2, 23, 19, {200, 90, 255, 255}, Blend::None},
      {"alpha, scaled up, translucent", PixelFormat::RGBA32, 19, 23, {0, 0, 19, 23}, 11, 5, 97, 83, {255, 255, 255, 200}, Blend::Blend},
      {"alpha drawn without blending", PixelFormat::RGBA32, 19, 23, {2, 4, 15, 17}, 20, 30, 45, 51, {255, 255, 255, 255}, Blend::None},
      {"partly off the target", PixelFormat::RGBA32, 13, 11, {0, 0, 13, 11}, 120, 90, 70, 60, {255, 255, 255, 255}, Blend::Blend},
  };
  for (const ScaledCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture picture = Pattern(c.pictureWidth, c.pictureHeight, c.format);
    Target target;
    std::vector<std::uint32_t> expected = target.Pixels();
    // The reference visits only pixels on the target. In the last case the picture would reach 190
    // across and 150 down, and the loops stop at 160 and 120.
    for (int y = std::max(c.y0, 0); y < std::min(c.y0 + c.height, kHeight); ++y) {
      for (int x = std::max(c.x0, 0); x < std::min(c.x0 + c.width, kWidth); ++x) {
        // Whole-number form of (x - x0 + 0.5) * region width / drawn width, both sides doubled to
        // avoid the half. With 17 texels over 61 pixels, the last pixel gives 121 * 17 / 122 = 16,
        // the last column.
        const int column = c.region[0] + (2 * (x - c.x0) + 1) * c.region[2] / (2 * c.width);
        // Screen rows go down while picture rows go up, so the count starts at the region's top
        // row. With 13 rows over 47 pixels, the first line shows row 12 and the last row 0.
        const int row = c.region[1] + c.region[3] - 1 - (2 * (y - c.y0) + 1) * c.region[3] / (2 * c.height);
        const Color32 texel = picture.GetPixel(column, row);
        const bool alpha = c.format == PixelFormat::RGBA32 && c.blend != Blend::None;
        std::uint32_t& pixel = expected[static_cast<std::size_t>(y * kWidth + x)];
        pixel = Expected(pixel, {alpha ? texel.a : 255u, texel.r, texel.g, texel.b}, c.tint, c.blend);
      }
    }
    SurfacePainter(target.surface())
        .DrawScaled(picture, c.region, c.x0, c.y0, c.width, c.height, c.tint, c.blend, {0, 0, kWidth, kHeight});
    EXPECT_EQ(target.Pixels(), expected);
  }
}

// Rectangles of one colour, of every width a run of pixels ends on, in each blend.
TEST(SurfacePainterTest, FillsGiveThePixelsOfThePlainRules) {
  struct FillCase {
    std::uint8_t colour[4];
    Blend blend;
  };
  // Alphas 0 and 255 are the ends of blending: the first must leave the pixels alone, the second
  // must replace them.
  const FillCase cases[] = {{{0, 0, 0, 89}, Blend::Blend},     {{250, 120, 10, 200}, Blend::Blend},
                            {{250, 120, 10, 255}, Blend::Blend}, {{250, 120, 10, 0}, Blend::Blend},
                            {{40, 90, 200, 77}, Blend::None},    {{200, 150, 90, 160}, Blend::Add}};
  for (const FillCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.colour[3]} << " " << static_cast<int>(c.blend));
    Target target;
    std::vector<std::uint32_t> expected = target.Pixels();
    SurfacePainter painter(target.surface());
    // The colour is passed to Expected as the texel and only its alpha as the tint; white tint
    // channels leave the colour exact, so no second rounding creeps in.
    const std::uint8_t alphaOnly[4] = {255, 255, 255, c.colour[3]};
    // Bars 1 to 13 pixels wide, each 5 high and 7 below the last, so they never overlap. Each
    // starts at three times its width, which varies the starting column as well; the widest covers
    // columns 39 to 51.
    for (int width = 1, y = 2; width <= 13; ++width, y += 7) {
      painter.Fill(width * 3, y, width, 5, c.colour, c.blend, {0, 0, kWidth, kHeight});
      for (int j = y; j < y + 5; ++j) {
        for (int i = width * 3; i < width * 4; ++i) {
          std::uint32_t& pixel = expected[static_cast<std::size_t>(j * kWidth + i)];
          pixel = Expected(pixel, {255, c.colour[0], c.colour[1], c.colour[2]}, alphaOnly, c.blend);
        }
      }
    }
    // Comparing the whole target also catches a fill that spills past its bar.
    EXPECT_EQ(target.Pixels(), expected);
  }
}

}  // namespace
}  // namespace glimmer
