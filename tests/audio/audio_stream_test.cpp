/*
 * Plays one Vorbis tune two ways, streamed from a file and decoded whole from memory, and requires
 * the mixed output to agree sample by sample. The fixture encodes the tune once and makes both
 * clips from the same bytes, so encoding loss is the same on both sides. The comparing tests drive
 * a pair of mixers through identical calls. The last test has no reference clip: it damages the
 * file and checks only that the output stays finite and the voice ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "test_audio_files.h"

namespace glimmer {
namespace {

// A long tune loaded from a file is streamed; mixing it must give exactly what the same tune
// decoded whole gives, across window edges, resampling, seeks and the loop's wrap-around.
class StreamedClipTest : public ::testing::Test {
 protected:
  static constexpr int kRate = 22050;
  static constexpr int kFrames = kRate * 9;  // past the streaming threshold

  void SetUp() override {
    // Two tones a fifth apart on the two channels, and a slow swell, so misplaced windows show.
    std::vector<float> samples(2 * static_cast<std::size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) {
      const double swell = 0.2 + 0.2 * std::sin(i * 0.0003);
      samples[2 * i] = static_cast<float>(swell * std::sin(i * 2 * M_PI * 440.0 / kRate));
      samples[2 * i + 1] = static_cast<float>(swell * std::sin(i * 2 * M_PI * 660.0 / kRate));
    }
    bytes_ = test::EncodeVorbis(samples, 2, kRate);
    const auto file = dir_.Path() / "tune.ogg";
    test::WriteFile(file, bytes_);
    std::string error;
    streamed_ = AudioClip::LoadFile(file, &error);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use both clips
    // without checking them.
    ASSERT_TRUE(streamed_) << error;
    decoded_ = AudioClip::FromBytes("tune", bytes_, &error);
    ASSERT_TRUE(decoded_) << error;
  }

  // Mixes both clips with the same start through mixers at `outputRate`, in uneven pieces.
  void ExpectSameMix(int outputRate, AudioVoiceStart start, int totalFrames) {
    // One mixer per clip, so each output holds a single voice. `start` is a copy whose clip is set
    // here, which is why the callers leave it null.
    AudioMixer streamedMixer(outputRate), decodedMixer(outputRate);
    start.clip = streamed_;
    const AudioVoiceId streamedVoice = streamedMixer.Start(start);
    start.clip = decoded_;
    decodedMixer.Start(start);
    ASSERT_TRUE(streamedVoice);
    std::vector<float> a(2 * 5000), b(2 * 5000);
    int done = 0;
    for (int piece = 0; done < totalFrames; ++piece) {
      const int frames = std::min(totalFrames - done, 331 + (piece * 997) % 4700);
      streamedMixer.Mix(a.data(), frames);
      decodedMixer.Mix(b.data(), frames);
      for (int i = 0; i < 2 * frames; ++i) {
        // Samples are interleaved, so i / 2 is the frame: index 7 is the second channel of frame
        // 3.
        ASSERT_NEAR(a[i], b[i], 1e-6) << "output frame " << done + i / 2 << " at " << outputRate << " Hz";
      }
      done += frames;
    }
  }

  // Declared before the clips and so destroyed after them: tune.ogg stays on disk while the
  // fixture holds the streamed clip.
  test::TemporaryDirectory dir_;
  test::Bytes bytes_;
  std::shared_ptr<AudioClip> streamed_, decoded_;
};

TEST_F(StreamedClipTest, ALongOggIsStreamedWithItsWholeLength) {
  EXPECT_TRUE(streamed_->Streamed());
  EXPECT_TRUE(streamed_->Samples().empty()) << "no PCM is kept for a streamed tune";
  EXPECT_FALSE(decoded_->Streamed());
  EXPECT_EQ(streamed_->FrameCount(), decoded_->FrameCount());
  EXPECT_EQ(streamed_->SampleRate(), kRate);
  EXPECT_EQ(streamed_->Channels(), 2);
}

TEST_F(StreamedClipTest, MixesAsTheDecodedClipDoes) {
  struct Case {
    const char* what;
    int outputRate;
    AudioVoiceStart start;
    int frames;
  };
  // The looping cases start near the 9 s end so that the wrap falls inside the mix: from 8.5 s it
  // comes after 11025 of 44100 frames, from 8.7 s at 44100 Hz after about 13230 of 44100.
  const Case cases[] = {
      {"same rate from the start", kRate, {.clip = nullptr}, kRate * 3},
      {"resampled up", 48000, {.clip = nullptr}, 48000 * 2},
      {"from the middle", kRate, {.clip = nullptr, .startSeconds = 4.3}, kRate * 2},
      {"looping over the end, same rate", kRate, {.clip = nullptr, .loop = true, .startSeconds = 8.5}, kRate * 2},
      {"looping over the end, resampled", 44100, {.clip = nullptr, .loop = true, .startSeconds = 8.7}, 44100},
      {"quietly after a delay", 48000, {.clip = nullptr, .volume = 0.5f, .delaySeconds = 0.1}, 24000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fatal assertion in the helper returns only from the helper, so the remaining cases still
    // run.
    ExpectSameMix(c.outputRate, c.start, c.frames);
  }
}

TEST_F(StreamedClipTest, SeeksAndSilentStretchesLandOnTheSameSamples) {
  AudioMixer streamedMixer(kRate), decodedMixer(kRate);
  const AudioVoiceId s = streamedMixer.Start({.clip = streamed_, .loop = true});
  const AudioVoiceId d = decodedMixer.Start({.clip = decoded_, .loop = true});
  std::vector<float> a(2 * 2000), b(2 * 2000);
  // The seeks go both forwards and backwards. 8.99 s is about 220 frames before the end, so the
  // 777 muted frames that follow already cross the loop point.
  for (double seconds : {6.0, 1.25, 8.99, 0.0, 3.3}) {
    streamedMixer.Seek(s, seconds);
    decodedMixer.Seek(d, seconds);
    // A muted stretch moves the position without decoding; the next window must follow it.
    streamedMixer.SetMuted(s, true);
    decodedMixer.SetMuted(d, true);
    streamedMixer.Mix(a.data(), 777);
    decodedMixer.Mix(b.data(), 777);
    streamedMixer.SetMuted(s, false);
    decodedMixer.SetMuted(d, false);
    streamedMixer.AdvanceFrames(1234);
    decodedMixer.AdvanceFrames(1234);
    streamedMixer.Mix(a.data(), 2000);
    decodedMixer.Mix(b.data(), 2000);
    for (int i = 0; i < 2 * 2000; ++i) ASSERT_NEAR(a[i], b[i], 1e-6) << "after seeking to " << seconds;
  }
}

TEST_F(StreamedClipTest, DamageAfterTheHeadersPlaysAsSilenceNotACrash) {
  test::Bytes damaged = bytes_;
  // XOR with a nonzero value is sure to change each byte it hits, here every seventh one of the
  // second half.
  for (std::size_t i = damaged.size() / 2; i < damaged.size(); i += 7) damaged[i] ^= 0x5A;
  const auto file = dir_.Path() / "damaged.ogg";
  test::WriteFile(file, damaged);
  std::string error;
  const auto clip = AudioClip::LoadFile(file, &error);
  if (!clip) GTEST_SKIP() << "the damage reached the stream's length: " << error;
  AudioMixer mixer(kRate);
  const AudioVoiceId voice = mixer.Start({.clip = clip});
  ASSERT_TRUE(voice);
  std::vector<float> out(2 * 4096);
  // 198450 / 4096 is 48, and two more blocks make 50, or 204800 frames. That is 6350 past the
  // tune's length, so the voice must be gone by then.
  for (int i = 0; i < kFrames / 4096 + 2; ++i) {
    mixer.Mix(out.data(), 4096);
    for (float value : out) ASSERT_TRUE(std::isfinite(value));
  }
  EXPECT_FALSE(mixer.State(voice)) << "the tune still ends";
}

}  // namespace
}  // namespace glimmer
