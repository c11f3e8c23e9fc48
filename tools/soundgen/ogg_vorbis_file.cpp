/*
 * Encodes a stereo signal and writes it as an Ogg file. Samples go to the Vorbis analyser in
 * chunks, which yields blocks, then packets, then Ogg pages that are written to disk. The data
 * goes to a temporary file beside the target, which is renamed only after a successful close, so a
 * failed write does not replace an existing file.
 */
#include "ogg_vorbis_file.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace glimmer::sound {

namespace {

void WritePages(ogg_stream_state& stream, std::ofstream& out, bool flush) {
  ogg_page page;
  // pageout returns a page only once enough data has gathered, while flush forces out what is
  // left, even a short page.
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  }
}

}  // namespace

bool OggVorbisFile::Write(const std::filesystem::path& path, const StereoSignal& signal,
                          float quality) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  const std::filesystem::path partial = path.string() + ".partial";
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  if (!out) return false;

  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 2, kSampleRate, quality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "glimmer soundgen");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // A fixed serial number keeps the output byte-identical from build to build.
  ogg_stream_init(&stream, 0x474C4D52);

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing here makes the audio start on a fresh page, as Ogg Vorbis requires after the three
  // headers.
  WritePages(stream, out, true);

  // If the channels differ in length, the extra samples of the longer one are dropped.
  const std::size_t total = std::min(signal.left.size(), signal.right.size());
  constexpr std::size_t kChunk = 4096;
  std::size_t position = 0;
  bool ended = false;
  while (!ended) {
    const std::size_t count = std::min(kChunk, total - position);
    if (count == 0) {
      // A count of zero tells the encoder that the input is over. It then releases its last
      // blocks, and the final packet carries the e_o_s mark that ends the outer loop.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      std::copy_n(signal.left.begin() + static_cast<std::ptrdiff_t>(position), count, buffer[0]);
      std::copy_n(signal.right.begin() + static_cast<std::ptrdiff_t>(position), count, buffer[1]);
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      position += count;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        WritePages(stream, out, false);
        if (packet.e_o_s) ended = true;
      }
    }
  }
  WritePages(stream, out, true);
  // The block and dsp state refer to info, so info is cleared last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  out.close();
  // Closing writes out buffered data, so a full disk may show up only here.
  if (!out) return false;
  std::filesystem::rename(partial, path, error);
  return !error;
}

}  // namespace glimmer::sound
