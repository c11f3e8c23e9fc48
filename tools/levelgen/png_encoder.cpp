/*
 * Turns a Cairo image into PNG bytes in memory, one row at a time. EncodeRgbPng repacks each row
 * into three-byte pixels, and libpng hands its output to AppendPngBytes, which adds it to the
 * caller's string.
 */
#include "png_encoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

namespace glimmer::content {
namespace {

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

bool EncodeRgbPng(cairo_surface_t* surface, std::string* bytes) {
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Tested before the string is cleared, so a refused surface leaves it as it was; a later encoder
  // failure can leave part of a PNG in it.
  if (!data || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24) return false;
  bytes->clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Made before setjmp, so a jump back on a libpng error does not skip its destructor.
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  bool written = false;
  // libpng reports errors by jumping back here with a non-zero value, which skips the block and
  // leaves written false.
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, bytes, AppendPngBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < width; ++x) {
        // A pixel of 0x00d9483b becomes the bytes d9 48 3b; the top byte is unused.
        row[x * 3 + 0] = static_cast<unsigned char>(pixels[x] >> 16);
        row[x * 3 + 1] = static_cast<unsigned char>(pixels[x] >> 8);
        row[x * 3 + 2] = static_cast<unsigned char>(pixels[x]);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, info);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  return written;
}

}  // namespace glimmer::content
