// PNG encoding and decoding of Picture through libpng.
//
// libpng reports errors by longjmp. Every function below that calls setjmp keeps no C++ object
// with a destructor in its own frame and changes none of its locals after setjmp, so a longjmp
// back into it skips nothing and reads nothing indeterminate. Buffers are allocated by the caller
// before the setjmp frame is entered.

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/graphics/picture.h"

namespace glimmer {

namespace {

// Deflate cannot expand one compressed byte into more than about 1032 bytes, so image data that
// would need more than this from the bytes at hand is truncated or lying about its size; this
// lets us refuse it before allocating the picture.
constexpr std::size_t kMaxDeflateRatio = 1032;
// zlib level 3 encodes about three times faster than the default 6 for files a few percent
// larger; pictures are encoded in bulk by the content build and at run time for photos.
constexpr int kCompressionLevel = 3;
constexpr std::uintmax_t kMaxPngFileBytes = 256u * 1024 * 1024;

struct PngReadState {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t offset = 0;
  char error[256] = {};
};

struct PngWriteState {
  std::vector<std::uint8_t>* output = nullptr;
  char error[256] = {};
};

template <typename State>
void OnPngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<State*>(png_get_error_ptr(png));
  std::snprintf(state->error, sizeof state->error, "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {
  // Warnings (bad ancillary chunks, benign errors) do not stop decoding; nothing to report.
}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
  if (state->size - state->offset < length) png_error(png, "unexpected end of data (truncated)");
  std::memcpy(out, state->data + state->offset, length);
  state->offset += length;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    state->output->insert(state->output->end(), data, data + length);
  } catch (...) {
    failed = true;
  }
  if (failed) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

struct PngHeader {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::size_t raw_row_bytes = 0;  // one row as stored in the file, before any transform
  std::size_t row_bytes = 0;      // one row after the transforms
  int channels = 0;
  int bit_depth = 0;
};

// Reads the header and sets up the transforms to 8-bit RGB or RGBA. False on a libpng error.
bool ReadHeader(png_structp png, png_infop info, PngHeader* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, Picture::kMaxDecodedSide, Picture::kMaxDecodedSide);
  png_read_info(png, info);
  header->width = png_get_image_width(png, info);
  header->height = png_get_image_height(png, info);
  header->raw_row_bytes = png_get_rowbytes(png, info);

  const int color_type = png_get_color_type(png, info);
  const int bit_depth = png_get_bit_depth(png, info);
  if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bit_depth == 16) png_set_scale_16(png);
  if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  header->row_bytes = png_get_rowbytes(png, info);
  header->channels = png_get_channels(png, info);
  header->bit_depth = png_get_bit_depth(png, info);
  return true;
}

// Decodes every row (all interlace passes) and checks the rest of the file up to its end chunk.
bool ReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

bool WriteImage(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
                int color_type, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, width, height, 8, color_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::optional<Picture> Picture::DecodePng(std::span<const std::uint8_t> bytes, std::string* error,
                                          std::optional<SizeLimit> largest) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    SetError(error, bytes.size() < 8 ? "not a PNG: too short" : "not a PNG: bad signature");
    return std::nullopt;
  }
  PngReadState state;
  state.data = bytes.data();
  state.size = bytes.size();

  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state,
                                           OnPngError<PngReadState>, OnPngWarning);
  if (!png) {
    SetError(error, "libpng could not start");
    return std::nullopt;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    SetError(error, "libpng could not start");
    return std::nullopt;
  }
  png_set_read_fn(png, &state, ReadFromMemory);

  std::optional<Picture> picture;
  PngHeader header;
  if (!ReadHeader(png, info, &header)) {
    SetError(error, std::string("bad PNG header: ") + state.error);
  } else if (largest && (header.width > static_cast<png_uint_32>(std::max(largest->width, 0)) ||
                         header.height > static_cast<png_uint_32>(std::max(largest->height, 0)))) {
    SetError(error, "declares " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                        " pixels, more than the " + std::to_string(largest->width) + " x " +
                        std::to_string(largest->height) + " its use allows");
  } else if (header.bit_depth != 8 || (header.channels != 3 && header.channels != 4) ||
             header.row_bytes != static_cast<std::size_t>(header.width) * header.channels) {
    SetError(error, "unsupported PNG layout");
  } else if ((header.raw_row_bytes + 1) * header.height >
             (bytes.size() - state.offset) * kMaxDeflateRatio + 1024) {
    SetError(error, "PNG data too short for " + std::to_string(header.width) + " x " +
                        std::to_string(header.height) + " pixels (truncated or corrupt)");
  } else {
    picture.emplace(static_cast<int>(header.width), static_cast<int>(header.height),
                    header.channels == 4 ? PixelFormat::RGBA32 : PixelFormat::RGB24);
    // PNG rows run top first; ours bottom first.
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 row = 0; row < header.height; ++row) {
      rows[row] = picture->MutableData() + (header.height - 1 - row) * header.row_bytes;
    }
    if (!ReadRows(png, rows.data())) {
      SetError(error, std::string("bad PNG data: ") + state.error);
      picture.reset();
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}

std::vector<std::uint8_t> Picture::EncodePng() const {
  std::vector<std::uint8_t> output;
  if (width_ <= 0 || height_ <= 0) {
    Log::Warning("Picture::EncodePng: a ", width_, " x ", height_, " picture has no PNG form");
    return output;
  }
  PngWriteState state;
  state.output = &output;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state,
                                            OnPngError<PngWriteState>, OnPngWarning);
  if (!png) return output;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return output;
  }
  png_set_write_fn(png, &state, WriteToMemory, FlushNothing);
  png_set_compression_level(png, kCompressionLevel);

  const std::size_t row_bytes = static_cast<std::size_t>(width_) * BytesPerPixel();
  std::vector<png_bytep> rows(static_cast<std::size_t>(height_));
  for (int row = 0; row < height_; ++row) {
    // libpng does not write through these; the cast only satisfies its signature.
    rows[static_cast<std::size_t>(row)] =
        const_cast<png_bytep>(pixels_.data() + (height_ - 1 - row) * row_bytes);
  }
  const int color_type = format_ == PixelFormat::RGBA32 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
  if (!WriteImage(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_),
                  color_type, rows.data())) {
    Log::Error("Picture::EncodePng failed: ", state.error);
    output.clear();
  }
  png_destroy_write_struct(&png, &info);
  return output;
}

std::optional<Picture> Picture::LoadPngFile(const std::filesystem::path& path, std::string* error) {
  std::error_code code;
  const std::uintmax_t size = std::filesystem::file_size(path, code);
  if (code) {
    SetError(error, "cannot read " + path.string() + ": " + code.message());
    return std::nullopt;
  }
  if (size > kMaxPngFileBytes) {
    SetError(error, path.string() + " is too large for a picture");
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!file || !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    SetError(error, "cannot read " + path.string());
    return std::nullopt;
  }
  std::string reason;
  std::optional<Picture> picture = DecodePng(bytes, &reason);
  if (!picture) SetError(error, path.string() + ": " + reason);
  return picture;
}

bool Picture::SavePngFile(const std::filesystem::path& path) const {
  const std::vector<std::uint8_t> bytes = EncodePng();
  if (bytes.empty()) return false;
  std::filesystem::path temporary = path;
  temporary += ".partial";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
      Log::Error("Picture::SavePngFile: cannot write ", temporary.string());
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code code;
  std::filesystem::rename(temporary, path, code);
  if (code) {
    Log::Error("Picture::SavePngFile: cannot move ", temporary.string(), " to ", path.string(),
               ": ", code.message());
    std::filesystem::remove(temporary, code);
    return false;
  }
  return true;
}

}  // namespace glimmer
