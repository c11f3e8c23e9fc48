/*
 * Loads a photo into memory and decodes it with libjpeg or libpng, chosen by its first bytes. Read
 * gathers the bytes, passes them to one decoder and puts the file name before a decoder's message.
 * Both decoders report the picture's full size and apply the pixel limit before allocating the
 * image. libjpeg reports fatal errors through a callback that must not return, so that path relies
 * on setjmp and longjmp.
 */
#include "photo_reader.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace glimmer::content {
namespace {

// Pictures larger than this are refused before anything is allocated for them.
constexpr long long kMaxPixels = 100'000'000;

std::optional<std::string> ReadBytes(const std::filesystem::path& path, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = "cannot open " + path.filename().string();
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) {
    *error = "cannot read " + path.filename().string();
    return std::nullopt;
  }
  return bytes;
}

bool IsJpeg(const std::string& bytes) {
  return bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xff &&
         static_cast<unsigned char>(bytes[1]) == 0xd8;
}

bool IsPng(const std::string& bytes) {
  return bytes.size() > 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

// The manager must stay the first member: libjpeg hands back a pointer to it, and OnJpegError
// casts that to the whole struct to reach jump and message.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Warnings (a truncated file) are counted and turned into a refusal, not printed.
void OnJpegMessage(j_common_ptr) {}

void OnJpegError(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  std::longjmp(error->jump, 1);
}

// `image` belongs to the caller: nothing of this frame that the error jump skips needs undoing.
// Kept out of the function that calls setjmp: a string built there could be clobbered by the
// longjmp back into it.
[[gnu::noinline]] void SetError(std::string* error, const char* prefix, const char* detail) {
  *error = std::string(prefix) + detail;
}

bool DecodeJpegInto(const std::string& bytes, int minWidth, int minHeight, int* fullWidth,
                    int* fullHeight, RgbImage* image, std::string* error) {
  jpeg_decompress_struct info;
  JpegError jpegError;
  info.err = jpeg_std_error(&jpegError.manager);
  jpegError.manager.error_exit = OnJpegError;
  jpegError.manager.output_message = OnJpegMessage;
  jpegError.message[0] = '\0';
  // A fatal error in a libjpeg call below comes back here with a nonzero value, so the jump point
  // has to be set before the decompressor is created.
  if (setjmp(jpegError.jump) != 0) {
    jpeg_destroy_decompress(&info);
    SetError(error, "damaged JPEG: ", jpegError.message);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  *fullWidth = static_cast<int>(info.image_width);
  *fullHeight = static_cast<int>(info.image_height);
  if (static_cast<long long>(info.image_width) * info.image_height > kMaxPixels) {
    jpeg_destroy_decompress(&info);
    *error = "picture is too large";
    return false;
  }
  info.out_color_space = JCS_RGB;
  info.scale_num = 1;
  info.scale_denom = 1;
  // The strongest reduction that still covers the wanted size wins. For 480 x 350, a 1920 x 1080
  // photo fails at 8 (240 x 135) and at 4 (480 x 270) and is decoded at half, 960 x 540.
  for (unsigned denom : {8u, 4u, 2u}) {
    if ((info.image_width + denom - 1) / denom >= static_cast<unsigned>(minWidth) &&
        (info.image_height + denom - 1) / denom >= static_cast<unsigned>(minHeight)) {
      info.scale_denom = denom;
      break;
    }
  }
  jpeg_start_decompress(&info);
  *image = RgbImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image->At(0, static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // The counter lives in jpegError, not in info, so it can still be read after the destroy. The
  // image is already filled here; Read discards it.
  if (jpegError.manager.num_warnings > 0) {
    *error = "damaged JPEG: the picture data ends early or is corrupt";
    return false;
  }
  return true;
}

std::optional<RgbImage> DecodePng(const std::string& bytes, int* fullWidth, int* fullHeight,
                                  std::string* error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    *error = std::string("damaged PNG: ") + png.message;
    return std::nullopt;
  }
  *fullWidth = static_cast<int>(png.width);
  *fullHeight = static_cast<int>(png.height);
  // The product is taken in 64 bits: 100000 x 50000 is 5,000,000,000, which would wrap in the
  // 32-bit fields.
  if (static_cast<long long>(png.width) * png.height > kMaxPixels) {
    png_image_free(&png);
    *error = "picture is too large";
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGB;
  RgbImage image(static_cast<int>(png.width), static_cast<int>(png.height));
  // Stride 0 means tightly packed rows, as RgbImage holds them. With no background given,
  // transparency is blended onto the buffer, which starts as zeros, so fully transparent pixels
  // come out black.
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    *error = std::string("damaged PNG: ") + png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace

std::optional<RgbImage> PhotoReader::Read(const std::filesystem::path& path, int minWidth,
                                          int minHeight, int* fullWidth, int* fullHeight,
                                          std::string* error) {
  const auto bytes = ReadBytes(path, error);
  if (!bytes) return std::nullopt;
  std::optional<RgbImage> image;
  if (IsJpeg(*bytes)) {
    image.emplace();
    if (!DecodeJpegInto(*bytes, minWidth, minHeight, fullWidth, fullHeight, &*image, error)) {
      // Drops a partly decoded picture, so the caller gets either a complete one or none.
      image.reset();
    }
  } else if (IsPng(*bytes)) {
    image = DecodePng(*bytes, fullWidth, fullHeight, error);
  } else {
    *error = "not a PNG or JPEG picture";
  }
  // ReadBytes names the file in its own messages and has returned earlier, so the name is not
  // doubled.
  if (!image) *error = path.filename().string() + ": " + *error;
  return image;
}

}  // namespace glimmer::content
