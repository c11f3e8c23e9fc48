/*
 * Turns a whole Ogg Vorbis file in memory into 16-bit PCM in one call. Decode checks the
 * signature, opens the stream through a memory cursor, validates the first link's format, then
 * appends decoded blocks until the library reports the end. A failure on the way fills the
 * optional error text and drops what was decoded so far.
 */
#include "platform/audio/vorbis_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/audio/vorbis_memory_io.h"

namespace glimmer {

namespace {

// Passed to ov_read so that samples come out in the host's byte order and can be copied straight
// into int16_t.
constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;


std::string OpenErrorText(int code) {
  switch (code) {
    case OV_ENOTVORBIS: return "not a Vorbis stream";
    case OV_EBADHEADER: return "corrupt Vorbis header";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EREAD: return "read error";
    default: return "cannot open the Ogg stream (error " + std::to_string(code) + ")";
  }
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

bool VorbisDecoder::LooksLikeOgg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

std::optional<DecodedAudio> VorbisDecoder::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
  if (!LooksLikeOgg(bytes)) {
    Fail(error, "not an Ogg file");
    return std::nullopt;
  }
  VorbisMemoryCursor stream{bytes.data(), bytes.size()};
  const ov_callbacks callbacks = VorbisMemoryCursor::Callbacks();
  OggVorbis_File file;
  const int opened = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks);
  if (opened != 0) {
    Fail(error, OpenErrorText(opened));
    return std::nullopt;
  }
  // Declared only after a successful open, so ov_clear runs on every later return, early or not.
  struct Closer {
    OggVorbis_File* file;
    ~Closer() { ov_clear(file); }
  } closer{&file};

  const vorbis_info* info = ov_info(&file, -1);
  if (!info) {
    Fail(error, "no Vorbis stream information");
    return std::nullopt;
  }
  DecodedAudio audio;
  audio.channels = info->channels;
  if (audio.channels != 1 && audio.channels != 2) {
    Fail(error, "unsupported channel count " + std::to_string(audio.channels));
    return std::nullopt;
  }
  if (info->rate < kMinSampleRate || info->rate > kMaxSampleRate) {
    Fail(error, "unsupported sample rate " + std::to_string(info->rate));
    return std::nullopt;
  }
  audio.sampleRate = static_cast<int>(info->rate);
  // The stated length only sizes the first reservation, and only when it is believable.
  const ogg_int64_t stated = ov_pcm_total(&file, -1);
  // A false or missing length does no harm here, since the loop below grows the vector and
  // enforces the limit itself.
  if (stated > 0 && stated <= kMaxDecodedFrames) {
    audio.samples.reserve(static_cast<std::size_t>(stated) * static_cast<std::size_t>(audio.channels));
  }

  // Counted in samples, not frames: stereo allows 2 * 67,108,864 = 134,217,728.
  const std::size_t maxSamples = static_cast<std::size_t>(kMaxDecodedFrames) * static_cast<std::size_t>(audio.channels);
  char buffer[16384];
  for (;;) {
    int link = 0;
    const long got = ov_read(&file, buffer, sizeof buffer, kBigEndian, 2, 1, &link);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
    if (got < 0) {
      Fail(error, "corrupt Vorbis data (error " + std::to_string(got) + ")");
      return std::nullopt;
    }
    // `link` is the logical stream this block came from; checking it per block catches a format
    // change before its samples are appended.
    const vorbis_info* linkInfo = ov_info(&file, link);
    if (!linkInfo || linkInfo->channels != audio.channels || linkInfo->rate != audio.sampleRate) {
      Fail(error, "a chained stream changes its format");
      return std::nullopt;
    }
    // ov_read returns bytes: a full 16384-byte buffer is 8192 samples, or 4096 stereo frames.
    const std::size_t count = static_cast<std::size_t>(got) / sizeof(std::int16_t);
    if (audio.samples.size() + count > maxSamples) {
      Fail(error, "too long");
      return std::nullopt;
    }
    const std::size_t old = audio.samples.size();
    audio.samples.resize(old + count);
    std::memcpy(audio.samples.data() + old, buffer, count * sizeof(std::int16_t));
  }
  // Whole frames only.
  audio.samples.resize(audio.samples.size() - audio.samples.size() % static_cast<std::size_t>(audio.channels));
  return audio;
}

}  // namespace glimmer
