/*
 * Builds the audio tests' input: WAV files put together byte by byte, Ogg Vorbis streams made by
 * libvorbisenc, and a scratch directory to write them to. A WAV grows from the inside out, with
 * samples turned to bytes, bytes wrapped in chunks and chunks wrapped in the RIFF header. Fields
 * go in as given, without checks, so the same helpers make both valid and deliberately broken
 * files.
 */
#include "test_audio_files.h"

#include <vorbis/vorbisenc.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <unistd.h>

namespace glimmer::test {

// Low byte first, whatever the host's byte order: 0x1234 becomes 34 12.
void AppendU16(Bytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendU32(Bytes& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Exactly four characters of `id` are read, so a short name needs its space, as in "fmt ". The
// size parameter is 64 bits wide so that a false size up to 0xFFFFFFFF can be told from the
// negative default.
Bytes Chunk(const char* id, const Bytes& payload, std::int64_t declaredSize) {
  Bytes bytes(id, id + 4);
  AppendU32(bytes, static_cast<std::uint32_t>(declaredSize >= 0 ? declaredSize : static_cast<std::int64_t>(payload.size())));
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  // Chunks start on even offsets, and the pad byte is not counted in the size: a 3-byte payload
  // declares 3 and takes 12 bytes with its header.
  if (payload.size() % 2) bytes.push_back(0);
  return bytes;
}

Bytes FormatChunk(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  Bytes payload;
  // Bytes per frame: 2 channels of 16 bits give 4, and at 44100 Hz a byte rate of 176400. The
  // division rounds down, so one 4-bit channel gives 0.
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  AppendU16(payload, tag);
  AppendU16(payload, channels);
  AppendU32(payload, rate);
  AppendU32(payload, rate * blockAlign);
  AppendU16(payload, blockAlign);
  AppendU16(payload, bits);
  return Chunk("fmt ", payload);
}

Bytes Riff(std::initializer_list<Bytes> chunks) {
  Bytes body = {'W', 'A', 'V', 'E'};
  for (const Bytes& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
  Bytes bytes = {'R', 'I', 'F', 'F'};
  // Counts "WAVE" and the chunks but not the 8 bytes of "RIFF" and this field, so a file without
  // chunks declares 4.
  AppendU32(bytes, static_cast<std::uint32_t>(body.size()));
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

Bytes Wav(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const Bytes& data) {
  return Riff({FormatChunk(tag, channels, rate, bits), Chunk("data", data)});
}

Bytes Pcm16(std::initializer_list<std::int16_t> samples) {
  Bytes bytes;
  // The cast keeps the two's complement bits: -2 is stored as FE FF.
  for (std::int16_t sample : samples) AppendU16(bytes, static_cast<std::uint16_t>(sample));
  return bytes;
}

std::vector<float> Sine(double frequency, double amplitude, int rate, int frames) {
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    // The phase is computed from the index each time, so rounding errors do not add up over a long
    // tone.
    samples[static_cast<std::size_t>(i)] =
        static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate));
  }
  return samples;
}

// Samples pass through libvorbis analysis into blocks, blocks into packets, and libogg gathers
// packets into pages, which are appended to `out`. Samples that do not fill a last whole frame are
// left out.
Bytes EncodeVorbis(std::span<const float> samples, int channels, int rate) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) throw std::runtime_error("vorbis_encode_init_vbr");
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1234);

  Bytes out;
  // The page only points into libogg's own buffers, so appendPage has to copy it before the next
  // call on the stream.
  ogg_page page;
  auto appendPage = [&out, &page] {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  // The three header packets must come first, in this order. Flushing them afterwards makes the
  // audio start on a new page, as Vorbis in Ogg requires.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page) != 0) appendPage();

  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  std::size_t done = 0;
  bool ended = false;
  while (!ended) {
    // 2500 frames go in as 1024, 1024 and 452. The next count is 0, and reporting 0 samples tells
    // the encoder that the input has ended, so that it releases its last blocks.
    const std::size_t count = std::min<std::size_t>(1024, frames - done);
    if (count == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (std::size_t i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c) {
          buffer[c][i] = samples[(done + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        }
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      done += count;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        // A page comes out only once enough data has gathered, so one packet may yield none. The
        // page marked as end of stream finishes the outer loop.
        while (!ended && ogg_stream_pageout(&stream, &page) != 0) {
          appendPage();
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    // If the input is used up and no end page was seen, what remains is flushed and the loop still
    // ends.
    if (count == 0 && !ended) {
      while (ogg_stream_flush(&stream, &page) != 0) appendPage();
      ended = true;
    }
  }
  // The block and the analysis state refer to `info`, so it is cleared last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  // An existing file is replaced. The stream closes when the function returns, so the caller can
  // load the file at once.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TemporaryDirectory::TemporaryDirectory() {
  static std::atomic<int> counter{0};
  // The process id keeps parallel test runs apart, and the counter keeps objects within one
  // process apart.
  path_ = std::filesystem::temp_directory_path() /
          ("glimmer_audio_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  // Clears what an earlier process with the same id may have left behind.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  // The overload with an error code does not throw, which matters in a destructor, where an
  // escaping exception would end the program.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace glimmer::test
