/*
 * Decodes a RIFF/WAVE file in memory to 16-bit PCM. Decode checks the signature, walks the chunks
 * until it has both a format and sample data, in either order, then converts sample by sample.
 * ParseFormat fills a Format and accepts only combinations that ConvertSample can handle, so
 * conversion itself has no error path. Chunk sizes read from the file are checked against the
 * bytes present before they are used, and failures put a reason in the optional error text.
 */
#include "platform/audio/wav_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace glimmer {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// The tail shared by every KSDATAFORMAT_SUBTYPE GUID; its first two bytes carry the format tag.
constexpr std::uint8_t kSubformatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian whatever the host: bytes 0x34 0x12 give 0x1234.
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 shifted by
// 24 would not fit.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// The id comes from the file, so unprintable bytes become '?' before it goes into an error
// message.
std::string ChunkName(const std::uint8_t* id) {
  std::string name;
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>(id[i]);
    name += (c >= 32 && c < 127) ? c : '?';
  }
  return name;
}

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// The caller must already know that `size` bytes lie within the file; the minimums of 16 and 40
// cover the fields read below.
bool ParseFormat(const std::uint8_t* p, std::uint32_t size, Format& format, std::string* error) {
  if (size < 16) return Fail(error, "fmt chunk is too short");
  format.tag = ReadU16(p);
  format.channels = ReadU16(p + 2);
  const std::uint32_t rate = ReadU32(p + 4);
  format.blockAlign = ReadU16(p + 12);
  format.bits = ReadU16(p + 14);
  if (format.tag == kFormatExtensible) {
    if (size < 40) return Fail(error, "extensible fmt chunk is too short");
    if (std::memcmp(p + 26, kSubformatTail, sizeof kSubformatTail) != 0) {
      return Fail(error, "unsupported extensible sub-format");
    }
    // The real tag replaces the extensible marker, so the checks below and ConvertSample see only
    // PCM or float.
    format.tag = ReadU16(p + 24);
  }
  if (format.tag != kFormatPcm && format.tag != kFormatFloat) {
    return Fail(error, "unsupported sample format " + std::to_string(format.tag));
  }
  if (format.channels != 1 && format.channels != 2) {
    return Fail(error, "unsupported channel count " + std::to_string(format.channels));
  }
  if (rate < static_cast<std::uint32_t>(kMinSampleRate) || rate > static_cast<std::uint32_t>(kMaxSampleRate)) {
    return Fail(error, "unsupported sample rate " + std::to_string(rate));
  }
  format.sampleRate = static_cast<int>(rate);
  const bool bitsOk = format.tag == kFormatPcm
                          ? (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32)
                          : (format.bits == 32 || format.bits == 64);
  if (!bitsOk) return Fail(error, "unsupported sample size of " + std::to_string(format.bits) + " bits");
  // 24-bit stereo must give 2 * 24 / 8 = 6. This also ensures a non-zero divisor for the frame
  // count, and samples packed without padding.
  if (format.blockAlign != format.channels * format.bits / 8) {
    return Fail(error, "block alignment " + std::to_string(format.blockAlign) + " does not match the format");
  }
  return true;
}

std::int16_t FromFloat(double value) {
  // Tested first because clamp would let NaN through to lround, whose result is then unspecified.
  if (!(value == value)) return 0;  // NaN
  value = std::clamp(value, -1.0, 1.0);
  // Scaling by 32767 keeps +1.0 in range: 1.0 gives 32767, -1.0 gives -32767, and 0.5 gives
  // 16383.5, rounded to 16384.
  return static_cast<std::int16_t>(std::lround(value * 32767.0));
}

std::int16_t ConvertSample(const std::uint8_t* p, const Format& format) {
  if (format.tag == kFormatFloat) {
    if (format.bits == 32) {
      float value;
      std::memcpy(&value, p, sizeof value);
      return FromFloat(value);
    }
    double value;
    std::memcpy(&value, p, sizeof value);
    return FromFloat(value);
  }
  switch (format.bits) {
    // 8-bit samples are unsigned with silence at 128: 0 gives -32768, 128 gives 0, 255 gives
    // 32512.
    case 8: return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) * 256);
    case 16: return static_cast<std::int16_t>(ReadU16(p));
    case 24: return static_cast<std::int16_t>(ReadU16(p + 1));  // the top 16 of 24 bits
    default: return static_cast<std::int16_t>(ReadU16(p + 2));  // the top 16 of 32 bits
  }
}

}  // namespace

bool WavDecoder::LooksLikeWav(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

std::optional<DecodedAudio> WavDecoder::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
  if (!LooksLikeWav(bytes)) {
    Fail(error, "not a RIFF/WAVE file");
    return std::nullopt;
  }
  // The RIFF size often disagrees with the file; it may only shorten what is read (trailing junk).
  std::size_t end = bytes.size();
  // Widened to 64 bits so that adding 8 to a size near 4 GiB cannot wrap.
  const std::uint64_t riffEnd = std::uint64_t{ReadU32(bytes.data() + 4)} + 8;
  // A total under 12 is ignored, which keeps `end` at or past the first chunk's offset and the
  // subtraction below from wrapping.
  if (riffEnd >= 12 && riffEnd < end) end = static_cast<std::size_t>(riffEnd);

  Format format;
  bool haveFormat = false;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t offset = 12;
  while (!(haveFormat && data)) {
    if (end - offset < 8) {
      Fail(error, haveFormat ? "no data chunk" : "no fmt chunk");
      return std::nullopt;
    }
    const std::uint8_t* header = bytes.data() + offset;
    const std::uint32_t size = ReadU32(header + 4);
    offset += 8;
    const std::size_t available = end - offset;
    if (std::memcmp(header, "data", 4) == 0) {
      if (size > available) {
        Fail(error, "truncated: the data chunk claims " + std::to_string(size) + " bytes, " +
                        std::to_string(available) + " are present");
        return std::nullopt;
      }
      data = bytes.data() + offset;
      dataSize = size;
    } else if (size > available) {
      Fail(error, "chunk '" + ChunkName(header) + "' runs past the end of the file");
      return std::nullopt;
    } else if (std::memcmp(header, "fmt ", 4) == 0) {
      if (haveFormat) {
        Fail(error, "more than one fmt chunk");
        return std::nullopt;
      }
      if (!ParseFormat(bytes.data() + offset, size, format, error)) return std::nullopt;
      haveFormat = true;
    }
    offset += size;
    // A 5-byte chunk moves on by 6; the pad is skipped only if it lies before `end`, so `offset`
    // never passes `end`.
    if ((size & 1) && offset < end) ++offset;  // chunks are padded to even sizes
  }

  // A partial frame at the end of the data is dropped.
  const std::size_t frames = dataSize / static_cast<std::size_t>(format.blockAlign);
  // Checked before the samples are allocated; a data chunk of size 0 passes and gives audio with
  // no samples.
  if (frames > static_cast<std::size_t>(kMaxDecodedFrames)) {
    Fail(error, "too long: " + std::to_string(frames) + " frames");
    return std::nullopt;
  }
  DecodedAudio audio;
  audio.sampleRate = format.sampleRate;
  audio.channels = format.channels;
  const std::size_t sampleCount = frames * static_cast<std::size_t>(format.channels);
  audio.samples.resize(sampleCount);
  const std::size_t bytesPerSample = static_cast<std::size_t>(format.bits / 8);
  for (std::size_t i = 0; i < sampleCount; ++i) {
    audio.samples[i] = ConvertSample(data + i * bytesPerSample, format);
  }
  return audio;
}

}  // namespace glimmer
