// The generated sounds: every clip of the catalogue and every panel sound is a readable 16-bit
// mono WAV of a sensible length, loudness and clean ends; the two tunes are seamless stereo
// Ogg Vorbis loops of a minute or more.

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// GLIMMER_RESOURCE_DIR has to be a path string that the build defines; the checks read the shipped
// sounds from disk.
const std::filesystem::path kSounds = std::filesystem::path(GLIMMER_RESOURCE_DIR) / "Sounds";

// The samples are taken as 16-bit values whatever bits says, so a caller has to check bits before
// trusting them.
struct Wav {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;
};

// The top byte is widened to unsigned before its shift, because a byte of 128 or more shifted by
// 24 would not fit a signed int. The bytes 44 AC 00 00 (hex) give 0xAC44, which is 44100.
std::uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Walks the RIFF chunks; nullopt for anything that is not a well-formed PCM WAV.
std::optional<Wav> ReadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened leaves the vector empty, so it is turned away here as well.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  Wav wav;
  bool haveFormat = false, haveData = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = Le32(&bytes[at + 4]);
    // A chunk that claims more bytes than the file holds rejects the whole file, which keeps the
    // reads of its body within the vector.
    if (at + 8 + size > bytes.size()) return std::nullopt;
    const unsigned char* body = &bytes[at + 8];
    // Sixteen bytes are the least that hold the fields read here; the bit depth sits at offsets 14
    // and 15.
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
      if (Le16(body) != 1) return std::nullopt;  // PCM only
      wav.channels = Le16(body + 2);
      wav.rate = static_cast<int>(Le32(body + 4));
      wav.bits = Le16(body + 14);
      haveFormat = true;
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      wav.samples.resize(size / 2);
      for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        wav.samples[i] = static_cast<std::int16_t>(Le16(body + 2 * i));
      }
      haveData = true;
    }
    // RIFF pads odd-sized chunks to an even length without counting the pad byte. A chunk of size
    // 5 moves on by 8 + 5 + 1 = 14; without the extra 1, the next header would be read one byte
    // early.
    at += 8 + size + (size & 1);
  }
  if (!haveFormat || !haveData) return std::nullopt;
  return wav;
}

// Peak level relative to full scale: 16384 gives about -6 dB. Starting the peak at 1 keeps the
// logarithm finite for silence, about -90 dB, and widening to int lets -32768 be negated.
double PeakDb(const std::vector<std::int16_t>& samples) {
  int peak = 1;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return 20.0 * std::log10(peak / 32768.0);
}

// The stem is the file name without ".wav"; both length limits are inclusive.
struct Clip {
  const char* stem;
  double minSeconds;
  double maxSeconds;
};

// The catalogue in sound-number order, then the panel sounds.
const Clip kClips[] = {
    {"sfx00_achievement_unlocked", 1.0, 4.0}, {"sfx01_back_button", 0.05, 0.5},
    {"sfx02_correct_choice", 0.3, 2.5}, {"sfx03_hint_button", 0.3, 2.0},
    {"sfx04_incorrect_choice", 0.2, 1.0}, {"sfx05_info_button", 0.1, 0.8},
    {"sfx06_button_selection", 0.03, 0.3}, {"sfx07_level_completed", 1.5, 4.0},
    {"sfx08_play_button", 0.2, 1.0}, {"sfx09_shop_button", 0.3, 1.5},
    {"sfx10_zoom_in", 0.15, 0.6}, {"sfx11_zoom_out", 0.15, 0.6},
    {"sfx12_background_ui", 4.0, 12.0}, {"sfx13_background_game", 4.0, 12.0},
    {"sfx14_book_open", 0.4, 1.5}, {"sfx15_book_close", 0.3, 1.2},
    {"sfx16_book_turn", 0.2, 1.0}, {"sfx17_book_flipping", 0.8, 2.5},
    {"sfx18_camera_flash", 0.3, 1.5}, {"sfx19_tv_noise", 1.0, 4.0},
    {"typing", 1.0, 4.0}, {"fireworks", 1.5, 4.0}, {"award", 1.0, 4.0},
    {"clock_tick", 0.5, 1.5}, {"light_switch", 0.05, 0.4},
};

TEST(SoundContent, EveryClipIsAMonoWavOfItsLength) {
  for (const Clip& clip : kClips) {
    SCOPED_TRACE(clip.stem);
    const auto wav = ReadWav(kSounds / (std::string(clip.stem) + ".wav"));
    ASSERT_TRUE(wav.has_value()) << "missing or not a PCM WAV";
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->rate, 44100);
    EXPECT_EQ(wav->bits, 16);
    // Sample count over rate is the length only because the clip is mono at 44100, as checked just
    // above. The 0.03 s minimum of sfx06 comes to 1323 samples.
    const double seconds = static_cast<double>(wav->samples.size()) / 44100.0;
    EXPECT_GE(seconds, clip.minSeconds);
    EXPECT_LE(seconds, clip.maxSeconds);
  }
}

TEST(SoundContent, ClipsPeakNearMinusThreeAndStartAndEndInSilence) {
  for (const Clip& clip : kClips) {
    SCOPED_TRACE(clip.stem);
    const auto wav = ReadWav(kSounds / (std::string(clip.stem) + ".wav"));
    ASSERT_TRUE(wav.has_value());
    ASSERT_FALSE(wav->samples.empty());
    const double peak = PeakDb(wav->samples);
    // The band from -4 to -2 dB means a largest sample between about 20675 and 26028.
    EXPECT_GT(peak, -4.0);
    EXPECT_LT(peak, -2.0);
    // A clip that starts or stops mid-wave clicks.
    EXPECT_LT(std::abs(static_cast<int>(wav->samples.front())), 400);
    // 400 is about 1.2 % of full scale.
    EXPECT_LT(std::abs(static_cast<int>(wav->samples.back())), 400);
  }
}

struct Decoded {
  int channels = 0;
  long rate = 0;
  std::vector<float> left;
};

// Decodes the whole tune and keeps the left channel. Once the file is open, both the error exit
// and the normal end go through ov_clear, which releases the decoder and closes the file.
std::optional<Decoded> DecodeOgg(const std::filesystem::path& path) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return std::nullopt;
  const vorbis_info* info = ov_info(&file, -1);
  Decoded decoded{info->channels, info->rate, {}};
  const ogg_int64_t total = ov_pcm_total(&file, -1);
  if (total > 0) decoded.left.reserve(static_cast<std::size_t>(total));
  int section = 0;
  while (true) {
    float** pcm = nullptr;
    const long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames < 0) {
      ov_clear(&file);
      return std::nullopt;
    }
    if (frames == 0) break;
    // The buffers belong to the decoder and the next read may reuse them, so the frames are copied
    // out now.
    decoded.left.insert(decoded.left.end(), pcm[0], pcm[0] + frames);
  }
  ov_clear(&file);
  // The decoded length must match the length the stream declares. A negative total, which reports
  // an error, can never match and fails here too.
  if (total != static_cast<ogg_int64_t>(decoded.left.size())) return std::nullopt;
  return decoded;
}

TEST(SoundContent, TunesAreLongSeamlessStereoLoops) {
  for (const char* name : {"music_menu.ogg", "music_game.ogg"}) {
    SCOPED_TRACE(name);
    const auto tune = DecodeOgg(kSounds / name);
    ASSERT_TRUE(tune.has_value()) << "missing or undecodable";
    EXPECT_EQ(tune->channels, 2);
    EXPECT_EQ(tune->rate, 44100);
    const double seconds = static_cast<double>(tune->left.size()) / 44100.0;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 180.0);
    float peak = 0.0f, largestStep = 0.0f;
    for (std::size_t i = 0; i < tune->left.size(); ++i) {
      peak = std::max(peak, std::abs(tune->left[i]));
      // The largest step between neighbouring samples is the yardstick for the loop seam below.
      if (i > 0) largestStep = std::max(largestStep, std::abs(tune->left[i] - tune->left[i - 1]));
    }
    EXPECT_GT(peak, 0.3f) << "too quiet";
    // Looping from the last sample to the first must be no bigger a jump than the music makes.
    const float wrap = std::abs(tune->left.front() - tune->left.back());
    EXPECT_LE(wrap, largestStep);
  }
}

}  // namespace
