#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace glimmer::test {

using Bytes = std::vector<std::uint8_t>;

void AppendU16(Bytes& bytes, std::uint16_t value);
void AppendU32(Bytes& bytes, std::uint32_t value);
// A RIFF chunk: id, little-endian size (the payload's unless `declaredSize` is given), payload, pad.
Bytes Chunk(const char* id, const Bytes& payload, std::int64_t declaredSize = -1);
Bytes FormatChunk(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits);
// "RIFF" <size> "WAVE" followed by the chunks.
Bytes Riff(std::initializer_list<Bytes> chunks);
// A plain PCM/float WAV of the given raw sample bytes.
Bytes Wav(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const Bytes& data);
Bytes Pcm16(std::initializer_list<std::int16_t> samples);

// Ogg Vorbis made with libvorbisenc from interleaved float samples.
Bytes EncodeVorbis(std::span<const float> samples, int channels, int rate);
std::vector<float> Sine(double frequency, double amplitude, int rate, int frames);

void WriteFile(const std::filesystem::path& path, const Bytes& bytes);

// A fresh directory under the system's temporary folder, removed with the object.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace glimmer::test
