/*
 * Keeps a Cairo image surface and its context together as one movable owner, and does the pixel
 * work on it. Cropping, pasting and loading go through Cairo drawing, while Blur and ToSepia edit
 * the 32-bit pixels in memory. Those two must flush the surface before they read it and mark it
 * dirty after they write, or Cairo could work from stale contents.
 */
#include "art_surface.h"

#include "colour.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace glimmer::art {

// A zero or negative size becomes one pixel: 0 x 5 gives a 1 x 5 surface, and Width and Height
// report the clamped values.
ArtSurface::ArtSurface(int width, int height, Kind kind)
    : width_(std::max(1, width)), height_(std::max(1, height)), kind_(kind) {
  surface_ = cairo_image_surface_create(
      kind == Kind::kOpaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width_, height_);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot create a drawing surface");
  }
  cr_ = cairo_create(surface_);
  // Cairo hands out a zeroed image, which would be black here, so an opaque surface is painted
  // white first.
  if (kind == Kind::kOpaque) {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
  }
}

ArtSurface::ArtSurface(ArtSurface&& other) noexcept
    : width_(other.width_), height_(other.height_), kind_(other.kind_),
      surface_(other.surface_), cr_(other.cr_) {
  other.surface_ = nullptr;
  other.cr_ = nullptr;
}

ArtSurface& ArtSurface::operator=(ArtSurface&& other) noexcept {
  // Without this test a self-move would release the picture and then copy back the nulls that
  // Release leaves.
  if (this != &other) {
    Release();
    width_ = other.width_;
    height_ = other.height_;
    kind_ = other.kind_;
    surface_ = other.surface_;
    cr_ = other.cr_;
    other.surface_ = nullptr;
    other.cr_ = nullptr;
  }
  return *this;
}

ArtSurface::~ArtSurface() { Release(); }

// Drops the context before the surface it draws on. The pointers are nulled, so a moved-from or
// already released object can pass through here again.
void ArtSurface::Release() {
  if (cr_ != nullptr) cairo_destroy(cr_);
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
  cr_ = nullptr;
  surface_ = nullptr;
}

ArtSurface ArtSurface::CropLowerLeft(int x, int y, int w, int h) const {
  ArtSurface block(w, h, kind_);
  cairo_t* cr = block.Cr();
  cairo_save(cr);
  // SOURCE copies pixels with their alpha instead of blending them over what the new block already
  // holds.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // The negative offsets bring the wanted corner to the block's origin. In a 600-high surface, y =
  // 40 and h = 100 give a top of 460, so the source moves up by 460.
  cairo_set_source_surface(cr, surface_, -x, -TopOf(y, h));
  cairo_paint(cr);
  cairo_restore(cr);
  return block;
}

void ArtSurface::PasteLowerLeft(const ArtSurface& source, int x, int y, double alpha) {
  Paste(source, x, TopOf(y, source.Height()), alpha);
}

void ArtSurface::Paste(const ArtSurface& source, double x, double y, double alpha) {
  // The caller's source colour or pattern survives the paste; its clip, transform and operator
  // still apply to it.
  cairo_save(cr_);
  cairo_set_source_surface(cr_, source.Surface(), x, y);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
}

namespace {

// One horizontal or vertical running-sum pass over premultiplied 8-bit channels.
void BoxPass(std::vector<std::uint32_t>& pixels, int width, int height, int radius,
             bool horizontal) {
  const int length = horizontal ? width : height;
  const int lines = horizontal ? height : width;
  std::vector<std::uint32_t> line(static_cast<std::size_t>(length));
  const int window = 2 * radius + 1;
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> std::uint32_t& {
      // Positions past either end repeat the edge pixel, so the window is always full and the
      // divisor stays constant.
      const int clamped = std::clamp(i, 0, length - 1);
      return horizontal ? pixels[static_cast<std::size_t>(l) * width + clamped]
                        : pixels[static_cast<std::size_t>(clamped) * width + l];
    };
    int sum[4] = {0, 0, 0, 0};
    for (int i = -radius; i <= radius; ++i) {
      const std::uint32_t p = at(i);
      for (int c = 0; c < 4; ++c) sum[c] += static_cast<int>((p >> (8 * c)) & 0xff);
    }
    for (int i = 0; i < length; ++i) {
      std::uint32_t out = 0;
      for (int c = 0; c < 4; ++c) {
        out |= static_cast<std::uint32_t>(sum[c] / window) << (8 * c);
      }
      // Kept aside until the line is done, because the running sum must still subtract the
      // original values of pixels already passed.
      line[static_cast<std::size_t>(i)] = out;
      // Slides the window by one. With radius 2 and i = 3 it covers 1 to 5, so pixel 1 leaves and
      // pixel 6 enters.
      const std::uint32_t leaving = at(i - radius);
      const std::uint32_t entering = at(i + radius + 1);
      for (int c = 0; c < 4; ++c) {
        sum[c] += static_cast<int>((entering >> (8 * c)) & 0xff) -
                  static_cast<int>((leaving >> (8 * c)) & 0xff);
      }
    }
    for (int i = 0; i < length; ++i) at(i) = line[static_cast<std::size_t>(i)];
  }
}

}  // namespace

void ArtSurface::Blur(int radius) {
  if (radius <= 0) return;
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    std::copy(row, row + width_, pixels.begin() + static_cast<std::ptrdiff_t>(y) * width_);
  }
  // A radius of 4 gives three passes of radius 2, each averaging 5 pixels, so colour spreads at
  // most 6 pixels each way.
  const int pass_radius = std::max(1, radius / 2);
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(pixels, width_, height_, pass_radius, true);
    BoxPass(pixels, width_, height_, pass_radius, false);
  }
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    std::copy(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width_,
              pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * width_, row);
  }
  cairo_surface_mark_dirty(surface_);
}

void ArtSurface::ToSepia() {
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) {
      const std::uint32_t p = row[x];
      // RGB24 leaves the top byte unused, so an opaque surface takes 255 instead of reading it.
      const std::uint32_t a = kind_ == Kind::kOpaque ? 255u : (p >> 24);
      // Empty pixels have no colour to tone, and the division below needs a nonzero alpha.
      if (a == 0) continue;
      // Channels are premultiplied; tone the colour, then premultiply again.
      const double scale = 255.0 / a;
      // With alpha 128 a stored red of 64 stands for 64 / 128 = 0.5 of full strength.
      const Colour tone = Colour{((p >> 16) & 0xff) * scale / 255.0, ((p >> 8) & 0xff) * scale / 255.0,
                                 (p & 0xff) * scale / 255.0, 1.0}.Sepia();
      auto channel = [&](double v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * a + 0.5);
      };
      row[x] = (p & 0xFF000000u) | (channel(tone.r) << 16) | (channel(tone.g) << 8) | channel(tone.b);
    }
  }
  cairo_surface_mark_dirty(surface_);
}

bool ArtSurface::SavePng(const std::filesystem::path& path) const {
  cairo_surface_flush(surface_);
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  // Written beside the target and renamed, so an interrupted build never leaves half a picture.
  const std::filesystem::path partial = path.string() + ".partial";
  if (cairo_surface_write_to_png(surface_, partial.c_str()) != CAIRO_STATUS_SUCCESS) return false;
  // A successful rename clears the code, so a folder error from above does not turn a written file
  // into a failure.
  std::filesystem::rename(partial, path, error);
  return !error;
}

std::optional<ArtSurface> ArtSurface::LoadPng(const std::filesystem::path& path) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  // On failure Cairo returns an error surface, not null, and it is still released.
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return std::nullopt;
  }
  const bool opaque = cairo_image_surface_get_format(image) == CAIRO_FORMAT_RGB24;
  ArtSurface result(cairo_image_surface_get_width(image), cairo_image_surface_get_height(image),
                    opaque ? Kind::kOpaque : Kind::kTransparent);
  cairo_set_source_surface(result.Cr(), image, 0, 0);
  cairo_set_operator(result.Cr(), CAIRO_OPERATOR_SOURCE);
  cairo_paint(result.Cr());
  // Back to Cairo's default, so that later drawing on the loaded picture blends instead of
  // replacing.
  cairo_set_operator(result.Cr(), CAIRO_OPERATOR_OVER);
  cairo_surface_destroy(image);
  return result;
}

}  // namespace glimmer::art
