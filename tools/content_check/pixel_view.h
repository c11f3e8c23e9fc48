#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstring>

namespace glimmer::content {

// Read-only window onto 32-bit xRGB pixels (Cairo's RGB24/ARGB32 layout), rows from the top.
class PixelView {
 public:
  PixelView() = default;
  PixelView(const std::uint8_t* data, int width, int height, int stride)
      : data_(data), width_(width), height_(height), stride_(stride) {}

  // The surface must be an image surface in RGB24 or ARGB32 and stay alive while the view is used.
  static PixelView OfSurface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    return PixelView(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                     cairo_image_surface_get_height(surface),
                     cairo_image_surface_get_stride(surface));
  }

  // The block of `width` x `height` pixels whose top-left pixel is (left, top).
  PixelView Block(int left, int top, int width, int height) const {
    return PixelView(data_ + static_cast<std::ptrdiff_t>(top) * stride_ + left * 4, width, height,
                     stride_);
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return data_ == nullptr; }

  std::uint32_t At(int x, int y) const {
    std::uint32_t value;
    std::memcpy(&value, data_ + static_cast<std::ptrdiff_t>(y) * stride_ + x * 4, 4);
    return value;
  }

 private:
  const std::uint8_t* data_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
};

}  // namespace glimmer::content
