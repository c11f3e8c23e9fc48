#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace glimmer {

// Decodes an Ogg Vorbis stream held in memory a piece at a time, so a long tune costs its
// compressed bytes plus a small window instead of minutes of PCM. One reader per playing voice:
// libvorbisfile keeps per-stream state, so readers are never shared between threads at once.
class VorbisStream {
 public:
  struct Format {
    int sampleRate = 0;
    int channels = 0;
    std::int64_t frames = 0;
  };

  // nullptr and a reason in `error` for anything but a mono or stereo stream of one format.
  static std::unique_ptr<VorbisStream> Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                            std::string* error);
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  const Format& format() const { return format_; }
  // The frame the next Read starts at.
  std::int64_t Position() const { return position_; }
  // False when the stream cannot be positioned there; the position is then unknown until the next
  // successful seek.
  bool Seek(std::int64_t frame);
  // Up to out.size() / channels whole frames of interleaved samples; fewer only at the end of the
  // stream or on damage (the rest is left untouched). Never allocates.
  std::int64_t Read(std::span<std::int16_t> out);

 private:
  struct File;
  VorbisStream() = default;

  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
  std::unique_ptr<File> file_;
  Format format_;
  std::int64_t position_ = 0;
};

}  // namespace glimmer
