// The PNG decoder every picture goes through (packaged, bundled, prefetched).
#include "fuzz_support.h"
#include "platform/graphics/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto bytes = glimmer::fuzz::Bytes(data, size);
  if (auto picture = glimmer::Picture::DecodePng(bytes, &error, glimmer::Picture::SizeLimit{2048, 2048})) {
    // A decoded picture must encode and decode back to the same size.
    const auto encoded = picture->EncodePng();
    const auto again = glimmer::Picture::DecodePng(encoded, &error);
    if (!again || again->Width() != picture->Width() || again->Height() != picture->Height()) __builtin_trap();
  }
  return 0;
}
