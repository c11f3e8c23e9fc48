/*
 * Drives the mixer without a sound device and compares its output sample by sample with values
 * worked out by hand. Voices are started from clips of constant level, so the level of an output
 * frame tells which voices were heard in it. Time moves in two ways, by mixing frames into a
 * buffer or by advancing silently, and both must move play positions alike. Positions are in
 * seconds while blocks are counted in output frames, at 48000 a second unless a test picks another
 * rate. Voices are reached through ids, which stop giving a state once the voice has ended.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "platform/audio/audio_mixer.h"
#include "audio_test_clips.h"

namespace glimmer {
namespace {

using test::ConstantClip;

constexpr float kQuarter = 0.25f;   // 8192 / 32768
constexpr float kEighth = 0.125f;   // 4096 / 32768

// Returns interleaved stereo: frame i has its left sample at 2 * i and its right one at 2 * i + 1.
// The buffer starts at -99 so that a sample the mixer failed to write cannot pass for silence.
std::vector<float> MixFrames(AudioMixer& mixer, int frames) {
  std::vector<float> out(2 * static_cast<std::size_t>(frames), -99.0f);
  mixer.Mix(out.data(), frames);
  return out;
}

// An ended voice gives -1, which no expected position equals, so a comparison fails instead of
// reading an empty state.
double PositionOf(const AudioMixer& mixer, AudioVoiceId id) {
  const auto state = mixer.State(id);
  return state ? state->position : -1.0;
}

TEST(AudioMixerTest, AOneShotOverAPlayingLoopMixesBoth) {
  AudioMixer mixer;
  mixer.Start({.clip = ConstantClip(8192, 1000), .loop = true});
  mixer.Start({.clip = ConstantClip(4096, 100)});
  const std::vector<float> out = MixFrames(mixer, 300);
  EXPECT_FLOAT_EQ(out[0], kQuarter + kEighth);
  EXPECT_FLOAT_EQ(out[1], kQuarter + kEighth);
  // Frame 99 is the last of the one-shot's 100 frames, so both voices still sound in it.
  EXPECT_FLOAT_EQ(out[2 * 99], kQuarter + kEighth);
  EXPECT_FLOAT_EQ(out[2 * 100], kQuarter) << "the one-shot is over after its 100 frames";
  EXPECT_FLOAT_EQ(out[2 * 299 + 1], kQuarter);
  EXPECT_EQ(mixer.ActiveVoiceCount(), 1);
}

TEST(AudioMixerTest, VoiceAndMasterVolumesMultiply) {
  AudioMixer mixer;
  const AudioVoiceId voice = mixer.Start({.clip = ConstantClip(8192, 100), .volume = 0.5f});
  mixer.SetMasterVolume(0.5f);
  // 0.5 for the voice times 0.5 for the master leaves a quarter of the clip's level.
  EXPECT_FLOAT_EQ(MixFrames(mixer, 10)[0], kQuarter * 0.25f);
  mixer.SetVolume(voice, 1.0f);
  mixer.SetMasterVolume(1.0f);
  EXPECT_FLOAT_EQ(MixFrames(mixer, 10)[0], kQuarter);
  mixer.SetMuted(voice, true);
  EXPECT_FLOAT_EQ(MixFrames(mixer, 10)[0], 0.0f);
  // Three blocks of 10 frames have been mixed by now, the last of them muted.
  EXPECT_DOUBLE_EQ(PositionOf(mixer, voice), 30.0 / 48000) << "a muted voice still moves on";
}

TEST(AudioMixerTest, MonoFeedsBothSidesAndStereoKeepsThemApart) {
  AudioMixer mixer;
  // Four samples make two frames, each with 8192 on the left and -4096 on the right.
  auto stereo = std::make_shared<AudioClip>("stereo", 48000, 2, std::vector<std::int16_t>{8192, -4096, 8192, -4096});
  mixer.Start({.clip = stereo});
  const std::vector<float> out = MixFrames(mixer, 2);
  EXPECT_FLOAT_EQ(out[0], kQuarter);
  EXPECT_FLOAT_EQ(out[1], -kEighth);
}

TEST(AudioMixerTest, LoudMixesSaturateSmoothlyInsteadOfWrapping) {
  AudioMixer mixer;
  mixer.Start({.clip = ConstantClip(16384, 100), .loop = true});  // 0.5
  // The master volume sets the level before clipping: 0.5, 0.9, 1.2, 1.6, 3.0, 10.
  float previous = 0;
  for (float master : {1.0f, 1.8f, 2.4f, 3.2f, 6.0f, 20.0f}) {
    mixer.SetMasterVolume(master);
    const float level = MixFrames(mixer, 1)[0];
    const float raw = 0.5f * master;
    SCOPED_TRACE(raw);
    // Levels below 0.8 must come through exactly; here that is the first one, 0.5. From 0.9 on the
    // output is squeezed between 0.8 and 1.
    if (raw < 0.8f) {
      EXPECT_FLOAT_EQ(level, raw) << "quiet mixes pass untouched";
    } else {
      EXPECT_LT(level, raw);
      EXPECT_GT(level, 0.8f);
    }
    EXPECT_LE(level, 1.0f);
    // The curve has to keep rising for 0.9, 1.2 and 1.6. At 3.0 and 10 it may already lie flat at
    // 1 in float precision, so there it just must not fall.
    if (raw < 2.0f) EXPECT_GT(level, previous);
    else EXPECT_GE(level, previous);
    previous = level;
  }
  mixer.SetMasterVolume(-3.0f);
  EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.0f) << "a negative volume is silence, not an inverted signal";
}

TEST(AudioMixerTest, PlayPositionAdvancesExactlyWithMixedFrames) {
  AudioMixer mixer;
  const AudioVoiceId voice = mixer.Start({.clip = ConstantClip(1, 48000)});
  // The uneven blocks add up to 512 + 1000 + 3 + 1285 = 2800 frames.
  for (int block : {512, 1000, 3, 1285}) MixFrames(mixer, block);
  EXPECT_DOUBLE_EQ(PositionOf(mixer, voice), 2800.0 / 48000);
  EXPECT_EQ(mixer.FramesElapsed(), 2800);
}

// Clips at any rate: N output frames move a voice by exactly N * clipRate / outputRate clip
// frames, whether mixed in uneven blocks or advanced silently in one step.
TEST(AudioMixerTest, MixingAndSilentAdvanceAgreeAtEveryRate) {
  for (int clipRate : {8000, 11025, 22050, 44100, 48000, 96000}) {
    for (int outputRate : {44100, 48000}) {
      SCOPED_TRACE(std::to_string(clipRate) + " -> " + std::to_string(outputRate));
      AudioMixer mixed(outputRate), advanced(outputRate);
      // Four seconds long at its own rate, so no voice ends: the run starts at 0.5 s and covers
      // 28060 output frames, less than 0.7 s at either output rate.
      const auto clip = ConstantClip(100, 4 * clipRate, clipRate);
      const AudioVoiceId a = mixed.Start({.clip = clip, .startSeconds = 0.5});
      const AudioVoiceId b = advanced.Start({.clip = clip, .startSeconds = 0.5});
      std::int64_t total = 0;
      for (int i = 0; i < 40; ++i) {
        const int block = 97 + 31 * i;
        MixFrames(mixed, block);
        total += block;
      }
      advanced.AdvanceFrames(total);
      // The comparison is exact on purpose. Rounding the position at the end of each block would
      // let forty small steps drift from the single large one.
      EXPECT_EQ(PositionOf(mixed, a), PositionOf(advanced, b));
      EXPECT_NEAR(PositionOf(mixed, a), 0.5 + static_cast<double>(total) / outputRate, 1e-9);
    }
  }
}

TEST(AudioMixerTest, ResamplingInterpolatesBetweenClipFrames) {
  AudioMixer mixer(48000);
  // At 24000 against 48000 an output frame moves half a clip frame, so odd output frames fall
  // midway between two samples: halfway from 0 to 16384 is 8192, or 0.25. The four clip frames
  // last eight output frames and the ninth is silent.
  auto ramp = std::make_shared<AudioClip>("ramp", 24000, 1, std::vector<std::int16_t>{0, 16384, 0, -16384});
  mixer.Start({.clip = ramp});
  const std::vector<float> out = MixFrames(mixer, 9);
  // The last frame holds its value up to the end; then the voice is over.
  const float expected[] = {0.0f, 0.25f, 0.5f, 0.25f, 0.0f, -0.25f, -0.5f, -0.5f, 0.0f};
  for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(out[2 * static_cast<std::size_t>(i)], expected[i]) << "frame " << i;
  EXPECT_EQ(mixer.ActiveVoiceCount(), 0);
}

TEST(AudioMixerTest, AVoiceEndsOnItsLastFrameAndSilenceFollows) {
  AudioMixer mixer;
  const AudioVoiceId voice = mixer.Start({.clip = ConstantClip(8192, 1000)});
  // One frame short of the end, the voice must still be alive; the next block then holds its final
  // frame followed by silence.
  MixFrames(mixer, 999);
  ASSERT_TRUE(mixer.State(voice));
  const std::vector<float> out = MixFrames(mixer, 4);
  EXPECT_FLOAT_EQ(out[0], kQuarter);
  EXPECT_FLOAT_EQ(out[2], 0.0f);
  EXPECT_FALSE(mixer.State(voice));
}

TEST(AudioMixerTest, LoopingWrapsThePosition) {
  AudioMixer mixer;
  const AudioVoiceId voice = mixer.Start({.clip = ConstantClip(8192, 1000), .loop = true});
  MixFrames(mixer, 2500);
  // 2500 frames are two full passes of 1000 and half of a third.
  EXPECT_DOUBLE_EQ(PositionOf(mixer, voice), 500.0 / 48000);
  // From frame 500 this reaches 10,001,000 in all, a whole number of passes, so the position lands
  // exactly on the start. A jump over thousands of passes has to wrap as precisely as a short one.
  mixer.AdvanceFrames(10'000'500);
  EXPECT_DOUBLE_EQ(PositionOf(mixer, voice), 0.0);
  // Switching looping off lets it run out at the end of the current pass.
  mixer.SetLoop(voice, false);
  // The pass begins at frame 0, so 999 frames leave the voice its last one and a single further
  // frame ends it.
  mixer.AdvanceFrames(999);
  EXPECT_TRUE(mixer.State(voice));
  mixer.AdvanceFrames(1);
  EXPECT_FALSE(mixer.State(voice));
}

TEST(AudioMixerTest, ADelayedVoiceStaysSilentForItsDelay) {
  AudioMixer mixer;
  const AudioVoiceId voice = mixer.Start({.clip = ConstantClip(8192, 1000), .delaySeconds = 0.01});  // 480 frames
  std::vector<float> out = MixFrames(mixer, 400);
  EXPECT_FLOAT_EQ(out[2 * 399], 0.0f);
  EXPECT_TRUE(mixer.State(voice)->waiting);
  EXPECT_DOUBLE_EQ(PositionOf(mixer, voice), 0.0);
  out = MixFrames(mixer, 100);
  EXPECT_FLOAT_EQ(out[2 * 79], 0.0f);
  // 400 of the 480 delay frames passed in the first block. The other 80 fill frames 0 to 79 of
  // this one, and the clip sounds from frame 80 for the remaining 20.
  EXPECT_FLOAT_EQ(out[2 * 80], kQuarter);
  EXPECT_FALSE(mixer.State(voice)->waiting);
  EXPECT_DOUBLE_EQ(PositionOf(mixer, voice), 20.0 / 48000);
}

// When a voice began to be heard: only real output with volume counts, not a silent advance, a
// muted voice or the rest of a start delay.
TEST(AudioMixerTest, AVoiceIsFirstHeardWhenItIsMixedAudibly) {
  AudioMixer mixer;
  const AudioVoiceId advanced = mixer.Start({.clip = ConstantClip(8192, 100000), .loop = true});
  const AudioVoiceId muted = mixer.Start({.clip = ConstantClip(8192, 100000), .loop = true, .muted = true});
  mixer.AdvanceWithoutOutput(0.5);
  for (const AudioVoiceId id : {advanced, muted}) EXPECT_FALSE(mixer.State(id)->firstHeard);
  const AudioVoiceId waiting = mixer.Start({.clip = ConstantClip(8192, 100000), .delaySeconds = 0.01});
  // Taken just before mixing, so the time recorded for the first audible voice cannot lie earlier
  // than this.
  const auto before = std::chrono::steady_clock::now();
  MixFrames(mixer, 400);  // less than the 480 frames of the delay
  EXPECT_FALSE(mixer.State(waiting)->firstHeard) << "still waiting out its delay";
  EXPECT_FALSE(mixer.State(muted)->firstHeard);
  const auto heard = mixer.State(advanced)->firstHeard;
  ASSERT_TRUE(heard);
  EXPECT_GE(*heard, before);
  // 80 frames of delay are left, so the waiting voice is heard for the last 20 frames of this
  // block.
  MixFrames(mixer, 100);
  EXPECT_TRUE(mixer.State(waiting)->firstHeard);
  EXPECT_EQ(mixer.State(advanced)->firstHeard, heard) << "the first time stays the first";
  mixer.SetMuted(muted, false);
  MixFrames(mixer, 10);
  EXPECT_TRUE(mixer.State(muted)->firstHeard) << "heard once it is unmuted";
}

TEST(AudioMixerTest, PausedVoicesHoldStillAndSeekMovesThem) {
  AudioMixer mixer;
  const AudioVoiceId voice = mixer.Start({.clip = ConstantClip(8192, 48000), .startSeconds = 0.25});
  mixer.SetPaused(voice, true);
  // A paused voice must hold still both when mixed and when advanced silently, so the test does
  // one of each.
  EXPECT_FLOAT_EQ(MixFrames(mixer, 480)[0], 0.0f);
  mixer.AdvanceFrames(480);
  EXPECT_DOUBLE_EQ(PositionOf(mixer, voice), 0.25);
  mixer.SetPaused(voice, false);
  mixer.Seek(voice, 0.75);
  mixer.AdvanceFrames(480);
  // 480 frames are 0.01 s, counted from the new position of 0.75.
  EXPECT_DOUBLE_EQ(PositionOf(mixer, voice), 0.76);
  mixer.Seek(voice, 5.0);
  EXPECT_FALSE(mixer.State(voice)) << "seeking past the end of a one-pass voice ends it";
}

TEST(AudioMixerTest, StaleIdsStayDeadWhenTheirSlotIsReused) {
  AudioMixer mixer;
  const auto clip = ConstantClip(8192, 100);
  const AudioVoiceId first = mixer.Start({.clip = clip});
  mixer.Stop(first);
  const AudioVoiceId second = mixer.Start({.clip = clip});
  EXPECT_NE(first, second);
  EXPECT_FALSE(mixer.State(first));
  // The first id is dead by now. If ids named nothing but a slot, these two calls could silence or
  // stop the second voice.
  mixer.SetVolume(first, 0.0f);
  mixer.Stop(first);
  EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], kQuarter) << "acting on a dead id leaves the new voice alone";
}

TEST(AudioMixerTest, RunningOutOfVoicesRefusesTheStartOnly) {
  AudioMixer mixer;
  const auto clip = ConstantClip(1, 100, 48000, 1);
  for (int i = 0; i < AudioMixer::kMaxVoices; ++i) ASSERT_TRUE(mixer.Start({.clip = clip})) << i;
  EXPECT_FALSE(mixer.Start({.clip = clip}));
  EXPECT_FALSE(mixer.Start({}));
  EXPECT_EQ(mixer.ActiveVoiceCount(), AudioMixer::kMaxVoices);
  // The clip is 100 frames long, so this one block ends all the voices together.
  MixFrames(mixer, 100);  // all end; their slots free up
  EXPECT_TRUE(mixer.Start({.clip = clip}));
}

TEST(AudioMixerTest, SilentAdvanceCarriesFractionsOfAFrame) {
  AudioMixer mixer(44100);
  const AudioVoiceId voice = mixer.Start({.clip = ConstantClip(1, 44100 * 20, 44100)});
  // 0.016 s at 44100 is 705.6 frames. Dropping the fraction at every call would lose 600 frames
  // over the thousand calls, far outside the tolerance of one.
  for (int frame = 0; frame < 1000; ++frame) mixer.AdvanceWithoutOutput(0.016);  // 705.6 frames each
  EXPECT_NEAR(static_cast<double>(mixer.FramesElapsed()), 705600.0, 1.0);
  EXPECT_NEAR(PositionOf(mixer, voice), 16.0, 1.0 / 44100);
  // Negative and not-a-number times must leave the clock alone; a NaN that got into the carried
  // fraction would spoil all later advances.
  mixer.AdvanceWithoutOutput(-1);
  mixer.AdvanceWithoutOutput(std::nan(""));
  EXPECT_NEAR(PositionOf(mixer, voice), 16.0, 1.0 / 44100);
}

TEST(AudioMixerTest, ChangingTheOutputRateKeepsPositions) {
  AudioMixer mixer(48000);
  const AudioVoiceId voice = mixer.Start({.clip = ConstantClip(1, 44100 * 4, 44100), .startSeconds = 1.5});
  mixer.AdvanceFrames(24000);
  // Half a second has passed since 1.5 s, so the position is 2.0 s and must stay so. From here on
  // 44100 frames make a second, which the next advance confirms.
  mixer.SetOutputRate(44100);
  EXPECT_NEAR(PositionOf(mixer, voice), 2.0, 1e-6);
  mixer.AdvanceFrames(44100);
  EXPECT_NEAR(PositionOf(mixer, voice), 3.0, 1e-6);
}

}  // namespace
}  // namespace glimmer
