// Ogg Vorbis: decoded whole (short effects) and streamed in chunks with seeks (the tunes).
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "platform/audio/vorbis_decoder.h"
#include "platform/audio/vorbis_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  glimmer::VorbisDecoder::Decode(glimmer::fuzz::Bytes(data, size), &error);
  // The stream takes a shared buffer, so the input is copied into one that can outlive this scope.
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
  if (auto stream = glimmer::VorbisStream::Open(bytes, &error)) {
    std::vector<std::int16_t> chunk(4096);
    // At most 64 reads of 4096 samples, 262144 in all, so a long stream can't hold up the run.
    for (int i = 0; i < 64 && stream->Read(chunk) > 0; ++i) {
    }
    if (stream->Seek(stream->format().frames / 2)) stream->Read(chunk);
    stream->Seek(0);
    stream->Read(chunk);
  }
  return 0;
}
