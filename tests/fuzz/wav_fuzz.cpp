// WAV decoding of the sound effects.
#include "fuzz_support.h"
#include "platform/audio/wav_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  glimmer::WavDecoder::Decode(glimmer::fuzz::Bytes(data, size), &error);
  return 0;
}
