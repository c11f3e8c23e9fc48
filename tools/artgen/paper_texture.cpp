/*
 * Builds sheets of grainy paper pixel by pixel and offers them as fills. Hashed lattice values are
 * blended into smooth noise, noise at several scales is summed, and the result becomes a
 * brightness factor on one base colour. Everything derives from the seed and the pixel position,
 * so nothing is remembered between calls.
 */
#include "paper_texture.h"

#include <algorithm>
#include <cmath>

#include "shapes.h"

namespace glimmer::art {

namespace {

double Lattice(int x, int y, std::uint32_t seed) {
  return shapes::Hash01(seed, static_cast<std::uint32_t>(x) * 73856093u ^
                                  static_cast<std::uint32_t>(y) * 19349663u);
}

double Smooth(double t) { return t * t * (3 - 2 * t); }

// Floor, unlike truncation, keeps the fractions in 0 to 1 for negative coordinates too. Easing
// them flattens the slope at each lattice line, which hides the grid.
double ValueNoise(double x, double y, std::uint32_t seed) {
  const int xi = static_cast<int>(std::floor(x));
  const int yi = static_cast<int>(std::floor(y));
  const double tx = Smooth(x - xi);
  const double ty = Smooth(y - yi);
  const double a = Lattice(xi, yi, seed);
  const double b = Lattice(xi + 1, yi, seed);
  const double c = Lattice(xi, yi + 1, seed);
  const double d = Lattice(xi + 1, yi + 1, seed);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

std::uint8_t ToByte(double v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5);
}

}  // namespace

// Dividing by the summed weights keeps the range the same for each octave count: three octaves
// weigh 0.5, 0.25 and 0.125, total 0.875. At least one octave is needed, or this divides zero by
// zero.
double PaperTexture::Noise(double x, double y, std::uint32_t seed, int octaves) {
  double sum = 0.0;
  double amplitude = 0.5;
  double total = 0.0;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * ValueNoise(x, y, seed + static_cast<std::uint32_t>(o) * 101u);
    total += amplitude;
    x *= 2.03;
    y *= 2.03;
    amplitude *= 0.5;
  }
  return sum / total;
}

ArtSurface PaperTexture::Make(int width, int height, const Style& style) {
  ArtSurface sheet(width, height, ArtSurface::Kind::kOpaque);
  cairo_surface_t* surface = sheet.Surface();
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const double cx = width / 2.0;
  const double cy = height / 2.0;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      // Fine grain stretched horizontally reads as paper fibres; big soft blotches as age.
      const double fibre = Noise(x * 0.35, y * 0.9, style.seed, 3) - 0.5;
      const double speck = shapes::Hash01(style.seed + 7, static_cast<std::uint32_t>(y * width + x)) - 0.5;
      const double blotch = Noise(x / 90.0, y / 90.0, style.seed + 31, 3) - 0.5;
      double shade = 1.0 + style.grain * (fibre * 1.2 + speck * 0.5) + style.blotches * blotch * 2;
      if (style.edgeShade > 0) {
        const double dx = std::abs(x - cx) / cx;
        const double dy = std::abs(y - cy) / cy;
        // The sixth power holds the shading near the border: halfway out it has 1/64 of its
        // strength, at 0.9 about 0.53.
        const double edge = std::pow(std::max(dx, dy), 6.0);
        shade *= 1.0 - style.edgeShade * edge;
      }
      const std::uint32_t r = ToByte(style.base.r * shade);
      const std::uint32_t g = ToByte(style.base.g * shade);
      const std::uint32_t b = ToByte(style.base.b * (shade - 0.01 * style.edgeShade));
      row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(surface);
  return sheet;
}

void PaperTexture::FillPath(cairo_t* cr, const ArtSurface& sheet, double x, double y) {
  // Restoring brings back the caller's source, while the path, which is not saved state, stays for
  // a later stroke.
  cairo_save(cr);
  cairo_set_source_surface(cr, sheet.Surface(), x, y);
  cairo_fill_preserve(cr);
  cairo_restore(cr);
}

}  // namespace glimmer::art
