/*
 * Feeds PNG data held in memory to Cairo's stream decoder, which pulls it piece by piece through a
 * callback.
 */
#include "png_bytes.h"

#include <cstring>

namespace glimmer::content {
namespace {

struct PngReader {
  std::string_view bytes;
  std::size_t offset = 0;
};

cairo_status_t ReadPngBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  // Comparing with the bytes left avoids an overflowing sum; offset never passes the size.
  if (reader->bytes.size() - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes.data() + reader->offset, length);
  reader->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

cairo_surface_t* DecodePngBytes(std::string_view bytes) {
  PngReader reader{bytes};
  return cairo_image_surface_create_from_png_stream(ReadPngBytes, &reader);
}

}  // namespace glimmer::content
