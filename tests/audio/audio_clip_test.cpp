/*
 * Checks that sound files turn into the right clips, from the raw decoder up to the shared clip
 * cache. Test tones are encoded to Vorbis in memory and decoded again, then compared by length,
 * level and pitch, with tolerances because the coding is lossy. Damaged input has to yield an
 * error text rather than a clip, or at least a result of bounded size. The cache tests write small
 * files into a temporary directory and make it the resource root, a setting shared by the whole
 * process that the fixture puts back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/vorbis_decoder.h"
#include "test_audio_files.h"

namespace glimmer {
namespace {

using test::Bytes;

// Root mean square over one channel; a full-swing sine of amplitude 0.5 gives 0.5 / sqrt(2), about
// 0.354. The clip must have frames, since the sum is divided by their number.
double Rms(const AudioClip& clip, int channel) {
  double sum = 0;
  for (std::int64_t i = 0; i < clip.FrameCount(); ++i) sum += std::pow(clip.SampleAt(i, channel), 2);
  return std::sqrt(sum / static_cast<double>(clip.FrameCount()));
}

// Counts steps from below zero to zero or above, one for each cycle of a tone. A tone that begins
// at zero has no earlier negative sample, so its very first rise is not counted.
int RisingZeroCrossings(const AudioClip& clip, int channel) {
  int crossings = 0;
  for (std::int64_t i = 1; i < clip.FrameCount(); ++i) {
    if (clip.SampleAt(i - 1, channel) < 0 && clip.SampleAt(i, channel) >= 0) ++crossings;
  }
  return crossings;
}

TEST(VorbisDecodeTest, DecodesAnEncodedToneWithItsLengthPitchAndLevel) {
  const int rate = 44100;
  const int frames = rate / 2;
  const std::vector<float> tone = test::Sine(440, 0.5, rate, frames);
  std::string error;
  const auto clip = AudioClip::FromBytes("tone", test::EncodeVorbis(tone, 1, rate), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->SampleRate(), rate);
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->FrameCount(), frames);
  EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
  EXPECT_NEAR(Rms(*clip, 0), 0.5 / std::sqrt(2.0), 0.02);
  // 440 Hz for half a second is 220 cycles; the margin of 2 allows for the ends and for coding
  // noise near zero.
  EXPECT_NEAR(RisingZeroCrossings(*clip, 0), 220, 2);
}

TEST(VorbisDecodeTest, KeepsStereoChannelsApart) {
  const int rate = 22050;
  const std::vector<float> left = test::Sine(300, 0.6, rate, rate / 4);
  // The frames alternate left and right, with the right side silent. A decoder that swapped or
  // mixed the channels would lower the left level, about 0.42 here, or raise the right one above
  // 0.02.
  std::vector<float> interleaved;
  for (float sample : left) {
    interleaved.push_back(sample);
    interleaved.push_back(0.0f);
  }
  std::string error;
  const auto clip = AudioClip::FromBytes("left", test::EncodeVorbis(interleaved, 2, rate), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_GT(Rms(*clip, 0), 0.35);
  EXPECT_LT(Rms(*clip, 1), 0.02);
}

TEST(VorbisDecodeTest, DamagedStreamsFailOrComeOutShorter) {
  const int rate = 16000;
  const std::vector<float> tone = test::Sine(500, 0.5, rate, rate);
  const Bytes file = test::EncodeVorbis(tone, 1, rate);

  std::string error;
  // The right four-byte Ogg mark followed by junk, so the failure has to come from parsing further
  // than the mark.
  EXPECT_FALSE(VorbisDecoder::Decode(Bytes{'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8}, &error));
  EXPECT_FALSE(error.empty());

  error.clear();
  EXPECT_FALSE(VorbisDecoder::Decode(std::span(file.data(), 200), &error)) << "headers cut off";
  EXPECT_FALSE(error.empty());

  // Cut in the audio pages: whatever decodes is a prefix of the tone, never more.
  for (std::size_t length : {file.size() / 2, file.size() - 7}) {
    SCOPED_TRACE(length);
    error.clear();
    const auto audio = VorbisDecoder::Decode(std::span(file.data(), length), &error);
    if (audio) {
      // The tone is mono, so the sample count can be compared with the tone's directly. Even with
      // just 7 bytes gone the last page is incomplete, and the result has to be shorter than the
      // tone.
      EXPECT_LT(audio->samples.size(), tone.size());
    } else {
      EXPECT_FALSE(error.empty());
    }
  }

  // Garbage in the audio pages decodes to something of bounded size or fails, without crashing.
  Bytes scrambled = file;
  // Flips bits in every 17th byte from a third of the way in, leaving the start of the file
  // intact.
  for (std::size_t i = file.size() / 3; i < file.size(); i += 17) scrambled[i] ^= 0x5A;
  error.clear();
  const auto audio = VorbisDecoder::Decode(scrambled, &error);
  if (audio) EXPECT_LE(audio->samples.size(), tone.size() + 4096);
  else EXPECT_FALSE(error.empty());
}

TEST(AudioClipTest, LoadFileNamesTheClipAndExplainsFailures) {
  test::TemporaryDirectory dir;
  test::WriteFile(dir.Path() / "click.wav", test::Wav(1, 1, 8000, 16, test::Pcm16({1, 2, 3, 4})));
  test::WriteFile(dir.Path() / "broken.wav", Bytes{'R', 'I', 'F', 'F'});
  test::WriteFile(dir.Path() / "note.txt", Bytes{'h', 'i'});

  std::string error;
  const auto clip = AudioClip::LoadFile(dir.Path() / "click.wav", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->Name(), "click");
  EXPECT_EQ(clip->FrameCount(), 4);
  EXPECT_DOUBLE_EQ(clip->Length(), 4.0 / 8000);

  // The empty name resolves to the directory itself, which must fail like a file that is absent,
  // cut short or of another type.
  for (const char* name : {"missing.wav", "broken.wav", "note.txt", ""}) {
    SCOPED_TRACE(name);
    error.clear();
    EXPECT_FALSE(AudioClip::LoadFile(dir.Path() / name, &error));
    EXPECT_FALSE(error.empty());
  }
}

class AudioClipsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = AudioClips::ResourceRoot();
    AudioClips::SetResourceRoot(dir_.Path());
  }
  // The old root is restored before dir_ is destroyed, so the shared setting does not go on naming
  // this test's directory.
  void TearDown() override { AudioClips::SetResourceRoot(previousRoot_); }

  test::TemporaryDirectory dir_;
  std::filesystem::path previousRoot_;
};

TEST_F(AudioClipsTest, FindsWavThenOggByResourcePathAndSharesTheClip) {
  test::WriteFile(dir_.Path() / "Sounds/sfx02_correct_choice.wav", test::Wav(1, 1, 8000, 16, test::Pcm16({1, 2})));
  const std::vector<float> tone = test::Sine(440, 0.3, 22050, 2205);
  test::WriteFile(dir_.Path() / "Sounds/musicMenu.ogg", test::EncodeVorbis(tone, 1, 22050));

  const auto sfx = AudioClips::Load("Sounds/sfx02_correct_choice");
  ASSERT_TRUE(sfx);
  EXPECT_EQ(sfx->Name(), "sfx02_correct_choice");
  // Comparing the two results shows that the second load returns the same clip, not an equal copy.
  EXPECT_EQ(AudioClips::Load("Sounds/sfx02_correct_choice"), sfx) << "cached";

  const auto music = AudioClips::Load("Sounds/musicMenu");
  ASSERT_TRUE(music);
  EXPECT_EQ(music->SampleRate(), 22050);
  EXPECT_EQ(music->FrameCount(), 2205);
}

TEST_F(AudioClipsTest, MissingCorruptAndRefusedPathsGiveNothing) {
  test::WriteFile(dir_.Path() / "Sounds/bad.wav", Bytes(64, 0xAB));
  // This is a valid WAV that exists under the root, so "Sounds/../outside" can fail only because
  // the path itself is refused.
  test::WriteFile(dir_.Path() / "outside.wav", test::Wav(1, 1, 8000, 16, test::Pcm16({1})));
  for (const char* path : {"Sounds/none", "Sounds/bad", "", "/Sounds/bad", "Sounds/../outside", "Sounds//bad",
                           "Sounds\\bad", "Sounds/"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(AudioClips::Load(path));
  }
  EXPECT_EQ(AudioClips::CachedCount(), 0);
  // A failure is not remembered: once the file is there, it loads.
  test::WriteFile(dir_.Path() / "Sounds/none.wav", test::Wav(1, 1, 8000, 16, test::Pcm16({1})));
  EXPECT_TRUE(AudioClips::Load("Sounds/none"));
}

TEST_F(AudioClipsTest, UnloadUnusedDropsOnlyClipsNobodyHolds) {
  test::WriteFile(dir_.Path() / "a.wav", test::Wav(1, 1, 8000, 16, test::Pcm16({1})));
  test::WriteFile(dir_.Path() / "b.wav", test::Wav(1, 1, 8000, 16, test::Pcm16({2})));
  auto held = AudioClips::Load("a");
  // The result is dropped at once, leaving the cache as the sole holder of "b", while "a" is also
  // held by the test.
  AudioClips::Load("b");
  EXPECT_EQ(AudioClips::UnloadUnused(), 1);
  EXPECT_EQ(AudioClips::CachedCount(), 1);
  // Getting the held clip back shows that the unload kept it, rather than loading a second one
  // beside it.
  EXPECT_EQ(AudioClips::Load("a"), held);
  held.reset();
  EXPECT_EQ(AudioClips::UnloadUnused(), 1);
  EXPECT_EQ(AudioClips::CachedCount(), 0);
}

}  // namespace
}  // namespace glimmer
