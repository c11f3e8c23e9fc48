/*
 * Keeps one Ogg Vorbis stream open over shared compressed bytes and decodes frames on demand. Open
 * checks each link's format and the total length up front, so Read can treat the output as one
 * interleaved format. Seek and Read share `position_`, the next frame to read; a failed seek sets
 * it to -1, and Read then returns nothing until a later Seek succeeds.
 */
#include "platform/audio/vorbis_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/audio/decoded_audio.h"
#include "platform/audio/vorbis_memory_io.h"

namespace glimmer {

namespace {

constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

}  // namespace

// The library keeps the address of `cursor`, so it lives beside the decoder state on the heap.
// `open` keeps ov_clear from running unless the open succeeded.
struct VorbisStream::File {
  VorbisMemoryCursor cursor;
  OggVorbis_File vorbis{};
  bool open = false;
  ~File() {
    if (open) ov_clear(&vorbis);
  }
};

std::unique_ptr<VorbisStream> VorbisStream::Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                 std::string* error) {
  if (!bytes || bytes->size() < 4 || std::memcmp(bytes->data(), "OggS", 4) != 0) {
    SetError(error, "not an Ogg file");
    return nullptr;
  }
  std::unique_ptr<VorbisStream> stream(new VorbisStream());
  // Taken over before the cursor is set, because the cursor holds raw pointers into these bytes.
  // `bytes_` is declared before `file_`, so the decoder is destroyed first.
  stream->bytes_ = std::move(bytes);
  stream->file_ = std::make_unique<File>();
  File& file = *stream->file_;
  file.cursor = {stream->bytes_->data(), stream->bytes_->size()};
  const ov_callbacks callbacks = VorbisMemoryCursor::Callbacks();
  if (const int opened = ov_open_callbacks(&file.cursor, &file.vorbis, nullptr, 0, callbacks); opened != 0) {
    SetError(error, "cannot open the Ogg stream (error " + std::to_string(opened) + ")");
    return nullptr;
  }
  file.open = true;
  // One format throughout: the mixer reads every link at the first link's rate and width.
  const vorbis_info* first = ov_info(&file.vorbis, 0);
  if (!first || (first->channels != 1 && first->channels != 2) || first->rate < kMinSampleRate ||
      first->rate > kMaxSampleRate) {
    SetError(error, "unsupported Vorbis format");
    return nullptr;
  }
  for (int link = 1; link < ov_streams(&file.vorbis); ++link) {
    const vorbis_info* info = ov_info(&file.vorbis, link);
    if (!info || info->channels != first->channels || info->rate != first->rate) {
      SetError(error, "a chained stream changes its format");
      return nullptr;
    }
  }
  const ogg_int64_t total = ov_pcm_total(&file.vorbis, -1);
  // A negative total is the library's error code, so it is refused here along with an empty
  // stream.
  if (total <= 0 || total > kMaxDecodedFrames) {
    SetError(error, "no believable stream length");
    return nullptr;
  }
  stream->format_ = {static_cast<int>(first->rate), first->channels, static_cast<std::int64_t>(total)};
  return stream;
}

VorbisStream::~VorbisStream() = default;

bool VorbisStream::Seek(std::int64_t frame) {
  frame = std::clamp<std::int64_t>(frame, 0, format_.frames);
  // Skips the decoder seek when already there; after a failure -1 matches no clamped frame, so a
  // retry reaches the decoder.
  if (frame == position_) return true;
  if (ov_pcm_seek(&file_->vorbis, frame) != 0) {
    position_ = -1;  // wherever the decoder was left, it is not a place to read from
    return false;
  }
  position_ = frame;
  return true;
}

std::int64_t VorbisStream::Read(std::span<std::int16_t> out) {
  if (position_ < 0) return 0;
  const int channels = format_.channels;
  // An odd sample count in a stereo buffer is rounded down: 7 becomes 6.
  const std::size_t wanted = out.size() - out.size() % static_cast<std::size_t>(channels);
  std::size_t done = 0;
  while (done < wanted) {
    int link = 0;
    // At most 65,536 bytes per call keeps the size within int; a request for 100,000 samples
    // (200,000 bytes) starts with 65,536.
    const int bytes = static_cast<int>(std::min<std::size_t>((wanted - done) * sizeof(std::int16_t), 1 << 16));
    const long got = ov_read(&file_->vorbis, reinterpret_cast<char*>(out.data() + done), bytes, kBigEndian, 2, 1, &link);
    if (got == OV_HOLE) continue;
    if (got <= 0) break;  // the end, or damage: the caller plays silence for what is missing
    done += static_cast<std::size_t>(got) / sizeof(std::int16_t);
  }
  // ov_read hands out whole frames; a damaged page could still end inside one.
  done -= done % static_cast<std::size_t>(channels);
  const std::int64_t frames = static_cast<std::int64_t>(done) / channels;
  position_ += frames;
  return frames;
}

}  // namespace glimmer
