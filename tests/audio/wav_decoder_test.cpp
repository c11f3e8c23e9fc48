/*
 * Checks WavDecoder against WAV files built in memory. Two tables hold most cases, one of layouts
 * with the exact samples expected and one of broken files with a part of the expected error. The
 * other tests cover trailing bytes, a false block alignment, every possible truncation and random
 * header damage. Between them they fix the contract that a file either decodes to 16-bit samples
 * or is refused with a message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "platform/audio/wav_decoder.h"
#include "test_audio_files.h"

namespace glimmer {
namespace {

using test::AppendU16;
using test::AppendU32;
using test::Bytes;
using test::Chunk;
using test::FormatChunk;
using test::Pcm16;
using test::Riff;
using test::Wav;

// Copies the bit pattern instead of converting the value, so NaN can be stored too: 0.5f is
// 0x3F000000 and becomes 00 00 00 3F.
Bytes FloatBytes(std::initializer_list<float> values) {
  Bytes bytes;
  for (float value : values) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    AppendU32(bytes, bits);
  }
  return bytes;
}

Bytes DoubleBytes(std::initializer_list<double> values) {
  Bytes bytes;
  for (double value : values) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // The low half goes first, so that the eight bytes together are little-endian.
    AppendU32(bytes, static_cast<std::uint32_t>(bits));
    AppendU32(bytes, static_cast<std::uint32_t>(bits >> 32));
  }
  return bytes;
}

// WAVE_FORMAT_EXTENSIBLE with the given sub-format tag.
Bytes ExtensibleFormat(std::uint16_t subformat, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  Bytes payload;
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  AppendU16(payload, 0xFFFE);
  AppendU16(payload, channels);
  AppendU32(payload, rate);
  AppendU32(payload, rate * blockAlign);
  AppendU16(payload, blockAlign);
  AppendU16(payload, bits);
  // The 22 bytes are the valid bits (2), the channel mask (4) and the sub-format GUID (16), which
  // bring the payload to 40 bytes.
  AppendU16(payload, 22);    // extension size
  AppendU16(payload, bits);  // valid bits
  // Speaker mask: front left and front right for stereo, otherwise front centre.
  AppendU32(payload, channels == 2 ? 3u : 4u);
  // The sub-format tag takes the first two bytes of the GUID, and the fixed tail supplies the
  // other 14.
  AppendU16(payload, subformat);
  const std::uint8_t tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  payload.insert(payload.end(), tail, tail + 14);
  return Chunk("fmt ", payload);
}

// `samples` holds the interleaved 16-bit output expected, whatever the sample format of `file`.
struct GoodCase {
  const char* name;
  Bytes file;
  int rate;
  int channels;
  std::vector<std::int16_t> samples;
};

TEST(WavDecoderTest, DecodesEverySupportedLayout) {
  const std::int16_t nanSample = 0;
  // Integers keep their top 16 bits: the 8-bit value 255 becomes (255 - 128) * 256 = 32512, and
  // 0x123456 becomes 0x1234. Floats fit a scale of 32767 rounded to the nearest value: 0.5 gives
  // 16383.5 and so 16384, while -1 gives -32767 and not -32768. In the partial-frame case, 5 bytes
  // hold one 4-byte stereo frame, and the fifth byte yields no sample.
  const std::vector<GoodCase> cases = {
      {"8-bit unsigned mono", Wav(1, 1, 8000, 8, Bytes{0, 128, 255}), 8000, 1, {-32768, 0, 32512}},
      {"16-bit stereo", Wav(1, 2, 22050, 16, Pcm16({1, -2, 32767, -32768})), 22050, 2, {1, -2, 32767, -32768}},
      {"24-bit keeps the top 16 bits", Wav(1, 1, 48000, 24, Bytes{0x56, 0x34, 0x12, 0x00, 0x00, 0x80}), 48000, 1,
       {0x1234, -32768}},
      {"32-bit integer", Wav(1, 1, 44100, 32, Bytes{0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}), 44100, 1,
       {0x1234, -1}},
      {"32-bit float, clamped, NaN silenced",
       Wav(3, 1, 44100, 32, FloatBytes({0.5f, -1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN()})), 44100, 1,
       {16384, -32767, 32767, nanSample}},
      {"64-bit float stereo", Wav(3, 2, 32000, 64, DoubleBytes({0.25, -0.25})), 32000, 2, {8192, -8192}},
      {"extensible PCM", Riff({ExtensibleFormat(1, 2, 48000, 16), Chunk("data", Pcm16({7, 8}))}), 48000, 2, {7, 8}},
      {"extensible float", Riff({ExtensibleFormat(3, 1, 48000, 32), Chunk("data", FloatBytes({-0.5f}))}), 48000, 1,
       {-16384}},
      {"odd chunk padded, data before fmt",
       Riff({Chunk("LIST", Bytes{1, 2, 3}), Chunk("data", Pcm16({5, 6})), FormatChunk(1, 1, 16000, 16)}), 16000, 1,
       {5, 6}},
      {"a partial last frame is dropped", Wav(1, 2, 8000, 16, Bytes{1, 0, 2, 0, 3}), 8000, 2, {1, 2}},
      {"empty data", Wav(1, 1, 8000, 16, Bytes{}), 8000, 1, {}},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto audio = WavDecoder::Decode(c.file, &error);
    // Has to be a fatal check, since the lines below dereference `audio`.
    ASSERT_TRUE(audio) << error;
    EXPECT_EQ(audio->sampleRate, c.rate);
    EXPECT_EQ(audio->channels, c.channels);
    EXPECT_EQ(audio->samples, c.samples);
  }
}

TEST(WavDecoderTest, TrailingBytesBeyondTheRiffSizeAreIgnored) {
  Bytes file = Wav(1, 1, 8000, 16, Pcm16({9, 10}));
  // These bytes look like a chunk header with an enormous size. A decoder that read on past the
  // RIFF size would take the chunk as running past the end and refuse the file.
  file.insert(file.end(), {'j', 'u', 'n', 'k', 0xFF, 0xFF, 0xFF, 0xFF});
  std::string error;
  const auto audio = WavDecoder::Decode(file, &error);
  ASSERT_TRUE(audio) << error;
  EXPECT_EQ(audio->samples, (std::vector<std::int16_t>{9, 10}));
}

struct BadCase {
  const char* name;
  Bytes file;
  // Matched as a substring, so the rest of the message can change without breaking the test.
  const char* errorPart;
};

TEST(WavDecoderTest, RefusesDamagedFilesWithAReason) {
  Bytes fmtTooShort = FormatChunk(1, 1, 8000, 16);
  // Cuts the chunk to its 8-byte header and 12 bytes of payload, then corrects the size to match.
  // The chunk is consistent in itself but ends before the block alignment and the bit depth.
  fmtTooShort.resize(8 + 12);
  fmtTooShort[4] = 12;
  // Where a chunk declares a false size, the RIFF size is still right, because Riff counts the
  // bytes really present. The chunk's own size is thus the only thing wrong: the truncated case
  // claims 1000 bytes and holds 4.
  const std::vector<BadCase> cases = {
      {"empty", Bytes{}, "not a RIFF/WAVE"},
      {"garbage", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a RIFF/WAVE"},
      {"RIFF but not WAVE", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE"},
      {"header only", Riff({}), "no fmt chunk"},
      {"no data chunk", Riff({FormatChunk(1, 1, 8000, 16)}), "no data chunk"},
      {"data but no fmt", Riff({Chunk("data", Pcm16({1}))}), "no fmt chunk"},
      {"truncated data", Riff({FormatChunk(1, 1, 8000, 16), Chunk("data", Pcm16({1, 2}), 1000)}), "truncated"},
      {"absurd data size", Riff({FormatChunk(1, 1, 8000, 16), Chunk("data", Pcm16({1}), 0xFFFFFFF0)}), "truncated"},
      {"absurd fmt size", Riff({Chunk("fmt ", Bytes(16, 0), 0xFFFFFFFF)}), "runs past the end"},
      {"absurd size of an unknown chunk", Riff({Chunk("junk", Bytes{}, 0x7FFFFFFF), FormatChunk(1, 1, 8000, 16)}),
       "runs past the end"},
      {"fmt too short", Riff({fmtTooShort, Chunk("data", Pcm16({1}))}), "too short"},
      {"two fmt chunks", Riff({FormatChunk(1, 1, 8000, 16), FormatChunk(1, 1, 8000, 16), Chunk("data", Bytes{})}),
       "more than one fmt"},
      {"ADPCM", Wav(2, 1, 8000, 4, Bytes{0, 0}), "unsupported sample format 2"},
      {"three channels", Wav(1, 3, 8000, 16, Pcm16({1, 2, 3})), "channel count 3"},
      {"zero channels", Wav(1, 0, 8000, 16, Bytes{}), "channel count 0"},
      {"12-bit PCM", Wav(1, 1, 8000, 12, Bytes{0, 0}), "12 bits"},
      {"16-bit float", Wav(3, 1, 8000, 16, Bytes{0, 0}), "16 bits"},
      {"rate 0", Wav(1, 1, 0, 16, Pcm16({1})), "sample rate 0"},
      {"absurd rate", Wav(1, 1, 0xFFFFFFFF, 16, Pcm16({1})), "sample rate"},
      {"extensible with a foreign GUID", Riff({[] {
                                                 Bytes chunk = ExtensibleFormat(1, 1, 8000, 16);
                                                 // The 40-byte payload needs no pad, so the last byte
                                                 // of the chunk is the last byte of the GUID. The tag
                                                 // in front still says PCM, so the decoder has to
                                                 // compare the tail as well.
                                                 chunk.back() ^= 0xFF;
                                                 return chunk;
                                               }(),
                                               Chunk("data", Pcm16({1}))}),
       "sub-format"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(WavDecoder::Decode(c.file, &error));
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << "error was: " << error;
  }
}

TEST(WavDecoderTest, BlockAlignThatDisagreesWithTheFormatIsRefused) {
  // The alignment follows 8 header bytes and 12 bytes of tag, channels, rate and byte rate.
  // FormatChunk wrote 4 there.
  Bytes fmt = FormatChunk(1, 2, 8000, 16);
  fmt[8 + 12] = 2;  // claims 2 bytes per stereo 16-bit frame
  std::string error;
  EXPECT_FALSE(WavDecoder::Decode(Riff({fmt, Chunk("data", Pcm16({1, 2}))}), &error));
  EXPECT_NE(error.find("block alignment"), std::string::npos) << error;
}

TEST(WavDecoderTest, EveryTruncationOfAFileFailsCleanly) {
  const Bytes file = Riff({FormatChunk(1, 2, 44100, 16), Chunk("LIST", Bytes{'a', 'b', 'c', 'd'}),
                           Chunk("data", Pcm16({1, 2, 3, 4, 5, 6, 7, 8}))});
  // The whole file is 72 bytes, so lengths 0 to 71 are tried. Losing even one byte must be an
  // error and not a shorter clip, because the sizes in the headers still promise the full data.
  for (std::size_t length = 0; length < file.size(); ++length) {
    SCOPED_TRACE(length);
    std::string error;
    EXPECT_FALSE(WavDecoder::Decode(std::span(file.data(), length), &error));
    EXPECT_FALSE(error.empty());
  }
  // The uncut file decodes, so the failures above come from the cuts. It also shows that the error
  // pointer may be null.
  EXPECT_TRUE(WavDecoder::Decode(file, nullptr));
}

TEST(WavDecoderTest, CorruptedHeadersNeverYieldMoreSamplesThanTheFileHolds) {
  const Bytes original = Riff({FormatChunk(1, 2, 44100, 16), Chunk("data", Pcm16({1, 2, 3, 4, 5, 6}))});
  // With a fixed seed, mt19937 gives the same sequence on each run, so a failing round can be
  // repeated.
  std::mt19937 random(20240611);
  int decoded = 0;
  for (int round = 0; round < 5000; ++round) {
    Bytes file = original;
    const int flips = 1 + static_cast<int>(random() % 4);
    // The first 44 bytes are the headers: 12 for RIFF and WAVE, 24 for the fmt chunk and 8 for the
    // data chunk's id and size. The samples after them stay as they are.
    for (int i = 0; i < flips; ++i) file[random() % 44] = static_cast<std::uint8_t>(random());
    std::string error;
    const auto audio = WavDecoder::Decode(file, &error);
    if (audio) {
      ++decoded;
      // The smallest supported sample is one byte, so a correct decoder cannot return more samples
      // than the file has bytes.
      EXPECT_LE(audio->samples.size(), file.size());
      EXPECT_TRUE(audio->channels == 1 || audio->channels == 2);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
  // Without this, a decoder that refused everything would pass the loop.
  EXPECT_GT(decoded, 0) << "flips outside the checked fields should still decode";
}

}  // namespace
}  // namespace glimmer
