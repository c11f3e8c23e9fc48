/*
 * Builds PNG files in memory for decoder tests, by two separate routes. WriteTestPng packs pixels
 * into rows for one colour type and bit depth and lets libpng encode them through a callback that
 * fills a vector. PngWithHeaderOnly joins chunks by hand, with its own lengths and checksums.
 * Pixels pass through ExpectedAfterStoring before packing, so a test comparing with that function
 * allows for the same loss.
 */
#include "test_png_writer.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <stdexcept>

namespace glimmer::testing {

namespace {

// libpng delivers the file in pieces, in file order; the io pointer is the vector given to
// png_set_write_fn.
void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// A vector has nothing to flush, but given a null function libpng would fall back to its stdio
// flush, which expects a FILE.
void NoFlush(png_structp) {}

bool IsGray(TestPngKind kind) {
  return kind == TestPngKind::Gray8 || kind == TestPngKind::Gray1 ||
         kind == TestPngKind::GrayAlpha8 || kind == TestPngKind::Gray16;
}

bool HasAlpha(TestPngKind kind) {
  return kind == TestPngKind::Rgba8 || kind == TestPngKind::GrayAlpha8 ||
         kind == TestPngKind::PaletteTransparent;
}

// PNG stores integers with the high byte first: 258 becomes 0, 0, 1, 2.
void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 24));
  out.push_back(static_cast<std::uint8_t>(value >> 16));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

// The length counts the body alone, while the checksum covers type and body, so an empty chunk
// still has a checksum over its four type letters.
void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
  PutBigEndian32(out, static_cast<std::uint32_t>(body.size()));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  const std::uint32_t crc = static_cast<std::uint32_t>(
      crc32(0, out.data() + type_at, static_cast<uInt>(4 + body.size())));
  PutBigEndian32(out, crc);
}

struct PngLayout {
  int width, height, color_type, bit_depth;
  bool interlaced, transparent_palette;
};

// Everything with a destructor lives in the caller, so the longjmp skips no destructor.
bool WriteWithLibpng(const PngLayout& layout, const std::vector<png_color>& entries,
                     const std::vector<png_byte>& alphas, const std::vector<png_bytep>& rows,
                     std::vector<std::uint8_t>* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a nonzero result. Both pointers are set
  // before this point, so the cleanup can still use them.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendToVector, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width),
               static_cast<png_uint_32>(layout.height), layout.bit_depth, layout.color_type,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette has to be set before the alphas that refer to it, and both before png_write_info,
  // which writes the chunks ahead of the image data.
  if (layout.color_type == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
    if (layout.transparent_palette) {
      png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
  }
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// The threshold comes first, since the grey step copies red into the other channels. As Gray1,
// {130, 5, 9, 40} becomes {255, 255, 255, 255}.
Color32 ExpectedAfterStoring(Color32 color, TestPngKind kind) {
  if (kind == TestPngKind::Gray1) color.r = color.r >= 128 ? 255 : 0;
  if (IsGray(kind)) color.g = color.b = color.r;
  if (!HasAlpha(kind)) color.a = 255;
  return color;
}

std::vector<std::uint8_t> WriteTestPng(int width, int height, const std::vector<Color32>& top_first,
                                       TestPngKind kind, bool interlaced) {
  int color_type = PNG_COLOR_TYPE_RGB;
  int bit_depth = 8;
  int samples = 3;
  switch (kind) {
    case TestPngKind::Rgb8: break;
    case TestPngKind::Rgba8: color_type = PNG_COLOR_TYPE_RGBA; samples = 4; break;
    case TestPngKind::Gray8: color_type = PNG_COLOR_TYPE_GRAY; samples = 1; break;
    case TestPngKind::Gray1: color_type = PNG_COLOR_TYPE_GRAY; samples = 1; bit_depth = 1; break;
    case TestPngKind::GrayAlpha8: color_type = PNG_COLOR_TYPE_GRAY_ALPHA; samples = 2; break;
    case TestPngKind::Rgb16: bit_depth = 16; break;
    case TestPngKind::Gray16: color_type = PNG_COLOR_TYPE_GRAY; samples = 1; bit_depth = 16; break;
    case TestPngKind::Palette8:
    case TestPngKind::PaletteTransparent: color_type = PNG_COLOR_TYPE_PALETTE; samples = 1; break;
  }

  std::vector<Color32> palette;
  std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::vector<std::uint8_t>& row = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < width; ++x) {
      const Color32 c = ExpectedAfterStoring(top_first[static_cast<std::size_t>(y * width + x)], kind);
      const std::uint8_t rgba[4] = {c.r, c.g, c.b, c.a};
      if (color_type == PNG_COLOR_TYPE_PALETTE) {
        auto found = std::find(palette.begin(), palette.end(), c);
        if (found == palette.end()) {
          palette.push_back(c);
          found = palette.end() - 1;
        }
        // With more than 256 colours this index wraps, 256 to 0, but the size check after the loop
        // throws before libpng sees the rows.
        row.push_back(static_cast<std::uint8_t>(found - palette.begin()));
      } else if (bit_depth == 1) {
        // Eight pixels share a byte, leftmost in the highest bit: x = 8 opens the second byte and
        // x = 10 sets 0x20 in it. Unused bits at the row's end stay 0.
        if (x % 8 == 0) row.push_back(0);
        if (c.r) row.back() |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      } else {
        // Indexed by the sample count less one: grey with alpha has two samples and takes {0, 3},
        // red and alpha.
        const int channel_of[4][4] = {{0}, {0, 3}, {0, 1, 2}, {0, 1, 2, 3}};
        for (int s = 0; s < samples; ++s) {
          const std::uint8_t value = rgba[channel_of[samples - 1][s]];
          row.push_back(value);
          if (bit_depth == 16) row.push_back(value);  // v * 257: scales back to v exactly
        }
      }
    }
  }
  if (palette.size() > 256) throw std::runtime_error("test picture has too many colours for a palette");

  std::vector<png_color> entries;
  std::vector<png_byte> alphas;
  for (const Color32& c : palette) {
    entries.push_back({c.r, c.g, c.b});
    alphas.push_back(c.a);
  }
  std::vector<png_bytep> row_pointers;
  for (auto& row : rows) row_pointers.push_back(row.data());
  std::vector<std::uint8_t> out;
  const PngLayout layout{width, height, color_type, bit_depth, interlaced,
                         kind == TestPngKind::PaletteTransparent};
  if (!WriteWithLibpng(layout, entries, alphas, row_pointers, &out)) {
    throw std::runtime_error("libpng failed to write the test picture");
  }
  return out;
}

std::vector<std::uint8_t> PngWithHeaderOnly(std::uint32_t width, std::uint32_t height,
                                            bool with_tiny_data) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian32(header, width);
  PutBigEndian32(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, adaptive, no interlace
  PutChunk(out, "IHDR", header);
  // The stream is valid zlib but unpacks to 64 bytes, whereas a 1000 x 1000 header promises 1000
  // rows of 1 + 4000 bytes, so a decoder runs out of data early.
  if (with_tiny_data) {
    std::vector<std::uint8_t> zeros(64, 0);
    std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(zeros.size())));
    uLongf packed_size = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packed_size, zeros.data(), static_cast<uLong>(zeros.size()));
    packed.resize(packed_size);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
  }
  return out;
}

}  // namespace glimmer::testing
