/*
 * Tests the component that plays a clip, and one-shots over it, through a shared mixer on behalf
 * of a scene object. Time passes when a test advances or mixes the mixer by hand; ticking the
 * scene is a separate step, used where changed settings or a destroyed object must take effect.
 * What is checked throughout is the division of work: the mixer moves a running voice, while the
 * source remembers the position when no voice exists. Hiding the object or one of its parents ends
 * the voices but keeps that position, which is how music resumes where it left off.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "audio_test_clips.h"

namespace glimmer {
namespace {

using test::ConstantClip;

constexpr int kRate = 48000;

// Holds a scene with one object and one source, started before the test body runs. Settings that a
// test assigns later were therefore not in place when the source was first enabled.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    music_ = &scene_.CreateObject("music");
    source_ = &music_->AddComponent<AudioSource>(mixer_);
    scene_.Start();
  }

  // Moves the mixer alone, without ticking the scene; 2.5 s are 120000 frames.
  void AdvanceSeconds(double seconds) { mixer_.AdvanceFrames(static_cast<std::int64_t>(seconds * kRate)); }

  // Returns the left sample of the next frame. Listening also moves playing voices on by 1/48000
  // s, which is why several position checks allow 1.5 frames of error.
  float MixOneFrame() {
    float frame[2];
    mixer_.Mix(frame, 1);
    return frame[0];
  }

  // Declared before the scene, so it is destroyed after it and the sources never outlive the mixer
  // they refer to.
  AudioMixer mixer_{kRate};
  Scene scene_;
  SceneObject* music_ = nullptr;
  AudioSource* source_ = nullptr;
  // The two tunes differ in level, so a single mixed frame tells which one is sounding.
  std::shared_ptr<AudioClip> tune_ = ConstantClip(8192, 60 * kRate, kRate, 1, "tune");          // 60 s at 0.25
  std::shared_ptr<AudioClip> otherTune_ = ConstantClip(4096, 90 * kRate, kRate, 1, "other");  // 90 s at 0.125
};

TEST_F(AudioSourceTest, PlayFollowsTheMixerAndStopRewinds) {
  source_->clip = tune_;
  EXPECT_FALSE(source_->IsPlaying());
  source_->Play();
  EXPECT_TRUE(source_->IsPlaying());
  AdvanceSeconds(2.5);
  EXPECT_DOUBLE_EQ(source_->Time(), 2.5);
  EXPECT_FLOAT_EQ(MixOneFrame(), 0.25f);
  source_->Stop();
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_DOUBLE_EQ(source_->Time(), 0.0);
  EXPECT_EQ(mixer_.ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, SetTimeThenPlayStartsThereAndPlayWhilePlayingGoesOn) {
  source_->clip = tune_;
  // No voice exists yet, so the source itself has to keep this position until Play.
  source_->SetTime(12.0);
  EXPECT_DOUBLE_EQ(source_->Time(), 12.0);
  source_->Play();
  AdvanceSeconds(1.0);
  EXPECT_DOUBLE_EQ(source_->Time(), 13.0);
  // Playing while already playing must neither restart the tune nor add a second voice; the
  // position and the final voice count show both.
  source_->Play();
  EXPECT_DOUBLE_EQ(source_->Time(), 13.0);
  source_->SetTime(30.0);
  AdvanceSeconds(0.5);
  EXPECT_DOUBLE_EQ(source_->Time(), 30.5) << "SetTime while playing seeks";
  EXPECT_EQ(mixer_.ActiveVoiceCount(), 1);
}

// The music switch: read the position, hide the object; later show it, set the position, play.
TEST_F(AudioSourceTest, MusicOffThenOnResumesWhereItStopped) {
  source_->clip = tune_;
  source_->loop = true;
  source_->Play();
  AdvanceSeconds(7.25);

  const double musicTime = source_->Time();
  music_->SetActive(false);
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_EQ(mixer_.ActiveVoiceCount(), 0) << "hiding the object stops the sound";
  EXPECT_FLOAT_EQ(MixOneFrame(), 0.0f);
  EXPECT_DOUBLE_EQ(source_->Time(), 7.25) << "the position reached survives the hiding";
  // Three seconds pass while hidden, on the mixer and in the scene; neither may move the kept
  // position.
  AdvanceSeconds(3);
  scene_.Tick(3);

  music_->SetActive(true);
  EXPECT_FALSE(source_->IsPlaying()) << "showing does not restart it by itself";
  source_->SetTime(musicTime);
  source_->Play();
  EXPECT_DOUBLE_EQ(source_->Time(), 7.25);
  AdvanceSeconds(0.75);
  EXPECT_DOUBLE_EQ(source_->Time(), 8.0);
}

TEST_F(AudioSourceTest, PlayOnEnableResumesFromTheKeptPosition) {
  source_->clip = tune_;
  source_->playOnEnable = true;
  source_->Play();
  AdvanceSeconds(4);
  music_->SetActive(false);
  // Showing the object is enough here, without a call to Play, because playOnEnable is set; the
  // position is the 4 s reached before hiding.
  music_->SetActive(true);
  EXPECT_TRUE(source_->IsPlaying());
  EXPECT_DOUBLE_EQ(source_->Time(), 4.0);
}

TEST_F(AudioSourceTest, HidingAParentStopsOneShotsAndADelayedStartToo) {
  SceneObject& panel = scene_.CreateObject("panel");
  SceneObject& child = panel.CreateChild("sfx");
  AudioSource& sfx = child.AddComponent<AudioSource>(mixer_);
  sfx.clip = otherTune_;
  sfx.PlayDelayed(1.0);
  sfx.PlayOneShot(tune_);
  // The delayed start counts as an active voice although it is not audible yet, so hiding the
  // panel has two voices to end.
  EXPECT_EQ(mixer_.ActiveVoiceCount(), 2);
  panel.SetActive(false);
  EXPECT_EQ(mixer_.ActiveVoiceCount(), 0);
  EXPECT_FALSE(sfx.IsPlaying());
  sfx.Play();
  sfx.PlayOneShot(tune_);
  EXPECT_EQ(mixer_.ActiveVoiceCount(), 0) << "a hidden source plays nothing";
}

// The game panel's tune switch: each tune resumes where it was left.
TEST_F(AudioSourceTest, TwoTunesOnOneSourceEachResumeWhereTheyWereLeft) {
  source_->clip = tune_;  // the menu tune
  source_->loop = true;
  source_->Play();
  AdvanceSeconds(10);

  // Entering the game.
  double menuTime = source_->Time();
  double gameTime = 0;
  source_->Stop();
  source_->clip = otherTune_;
  source_->SetTime(gameTime);
  source_->Play();
  AdvanceSeconds(40);

  // Leaving it: the position is set before the clip is switched.
  gameTime = source_->Time();
  EXPECT_DOUBLE_EQ(gameTime, 40.0);
  source_->Stop();
  // The source still holds the game tune here, so the position must outlast the change of clip on
  // the next line.
  source_->SetTime(menuTime);
  source_->clip = tune_;
  source_->Play();
  EXPECT_DOUBLE_EQ(source_->Time(), 10.0) << "the menu tune goes on, not from the start";
  // This mixed frame adds 1/48000 s to the menu tune's position, which the last check of the test
  // accounts for.
  EXPECT_FLOAT_EQ(MixOneFrame(), 0.25f);
  AdvanceSeconds(5);

  // Entering again.
  menuTime = source_->Time();
  source_->Stop();
  source_->clip = otherTune_;
  source_->SetTime(gameTime);
  source_->Play();
  EXPECT_DOUBLE_EQ(source_->Time(), 40.0);
  EXPECT_DOUBLE_EQ(menuTime, 15.0 + 1.0 / kRate) << "10 s, the frame mixed above, 5 s";
}

TEST_F(AudioSourceTest, APositionPastTheNewClipPlaysFromTheStart) {
  source_->clip = otherTune_;
  // 75 s is valid in the 90 s tune but past the end of the 60 s one that replaces it, so Play has
  // to fall back to 0.
  source_->SetTime(75.0);
  source_->clip = tune_;  // 60 s long
  source_->Play();
  EXPECT_DOUBLE_EQ(source_->Time(), 0.0);
  EXPECT_TRUE(source_->IsPlaying());
}

TEST_F(AudioSourceTest, SwitchingTheClipWhilePlayingStopsTheOldOne) {
  source_->clip = tune_;
  source_->Play();
  AdvanceSeconds(3);
  source_->clip = otherTune_;
  // The source must stop reporting itself as playing as soon as the clip changes; the old voice is
  // checked to be gone after the next tick.
  EXPECT_FALSE(source_->IsPlaying());
  scene_.Tick(0.016);
  EXPECT_EQ(mixer_.ActiveVoiceCount(), 0);
  // The 3 s reached in the old tune stay as the source's position.
  EXPECT_DOUBLE_EQ(source_->Time(), 3.0);
  source_->Play();
  EXPECT_FLOAT_EQ(MixOneFrame(), 0.125f);
}

TEST_F(AudioSourceTest, AClipThatPlaysToItsEndLeavesThePositionAtZero) {
  source_->clip = ConstantClip(8192, kRate / 2);
  source_->SetTime(0.25);
  source_->Play();
  // Starting at 0.25 s in a clip of 0.5 s, this advance reaches the end exactly. The position must
  // then read 0, not 0.5, so that the next Play starts over.
  AdvanceSeconds(0.25);
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_DOUBLE_EQ(source_->Time(), 0.0);
  source_->Play();
  EXPECT_DOUBLE_EQ(source_->Time(), 0.0);
  EXPECT_TRUE(source_->IsPlaying());
}

TEST_F(AudioSourceTest, LoopingWrapsThePlayPosition) {
  source_->clip = ConstantClip(8192, kRate);
  source_->loop = true;
  source_->Play();
  AdvanceSeconds(2.5);
  EXPECT_TRUE(source_->IsPlaying());
  EXPECT_DOUBLE_EQ(source_->Time(), 0.5);
}

TEST_F(AudioSourceTest, PlayDelayedStartsAfterTheDelay) {
  source_->clip = tune_;
  source_->PlayDelayed(0.5);
  EXPECT_TRUE(source_->IsPlaying());
  // 23999 of the 24000 delay frames pass here. The frame mixed next is the last silent one, and
  // the tune begins with the one after it.
  mixer_.AdvanceFrames(kRate / 2 - 1);
  EXPECT_FLOAT_EQ(MixOneFrame(), 0.0f);
  EXPECT_DOUBLE_EQ(source_->Time(), 0.0);
  EXPECT_FLOAT_EQ(MixOneFrame(), 0.25f);
  AdvanceSeconds(1);
  EXPECT_NEAR(source_->Time(), 1.0, 1.5 / kRate);
  // Play ends a pending delay at once.
  source_->Stop();
  source_->PlayDelayed(10);
  // Without this the tune would stay silent for 10 s, so a frame at full level shows that the
  // pending delay was dropped.
  source_->Play();
  EXPECT_FLOAT_EQ(MixOneFrame(), 0.25f);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndStopWithIt) {
  source_->clip = tune_;
  source_->loop = true;
  source_->Play();
  AdvanceSeconds(1);
  source_->PlayOneShot(ConstantClip(4096, 100), 0.5f);
  source_->PlayOneShot(ConstantClip(4096, 100));
  // The tune at 0.25, the first one-shot at half of 0.125 and the second at full level sum to
  // 0.4375.
  EXPECT_FLOAT_EQ(MixOneFrame(), 0.25f + 0.0625f + 0.125f);
  EXPECT_NEAR(source_->Time(), 1.0, 1.5 / kRate) << "one-shots leave the position alone";
  source_->Stop();
  EXPECT_EQ(mixer_.ActiveVoiceCount(), 0);
  // Without a clip of its own the source still plays one-shots, and they end by themselves.
  source_->clip = nullptr;
  source_->PlayOneShot(ConstantClip(4096, 100));
  EXPECT_FALSE(source_->IsPlaying());
  mixer_.AdvanceFrames(100);
  EXPECT_EQ(mixer_.ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
  source_->clip = tune_;
  source_->Play();
  // Ten seconds long, so the one-shot would still sound at the pause if it were not held along
  // with the tune.
  source_->PlayOneShot(ConstantClip(4096, 10 * kRate));
  AdvanceSeconds(2);
  source_->Pause();
  EXPECT_FALSE(source_->IsPlaying());
  EXPECT_FLOAT_EQ(MixOneFrame(), 0.0f) << "one-shots pause with the source";
  AdvanceSeconds(5);
  EXPECT_DOUBLE_EQ(source_->Time(), 2.0);
  source_->UnPause();
  EXPECT_TRUE(source_->IsPlaying());
  AdvanceSeconds(1);
  EXPECT_NEAR(source_->Time(), 3.0, 1.5 / kRate);
}

TEST_F(AudioSourceTest, VolumeAndMuteReachThePlayingVoices) {
  source_->clip = tune_;
  source_->volume = 0.5f;
  source_->Play();
  EXPECT_FLOAT_EQ(MixOneFrame(), 0.125f);
  source_->volume = 1.0f;
  // After a field is changed during play, the test ticks the scene before listening. The volume
  // set before Play needed no tick.
  scene_.Tick(0.016);
  EXPECT_FLOAT_EQ(MixOneFrame(), 0.25f);
  source_->volume = 7.0f;
  scene_.Tick(0.016);
  EXPECT_FLOAT_EQ(MixOneFrame(), 0.25f) << "volume is capped at 1";
  source_->mute = true;
  scene_.Tick(0.016);
  const double before = source_->Time();
  EXPECT_FLOAT_EQ(MixOneFrame(), 0.0f);
  EXPECT_GT(source_->Time(), before) << "muted, it still plays on";
  EXPECT_TRUE(source_->IsPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSound) {
  SceneObject& object = scene_.CreateObject("transient");
  AudioSource& sound = object.AddComponent<AudioSource>(mixer_);
  sound.clip = tune_;
  sound.Play();
  sound.PlayOneShot(tune_);
  EXPECT_EQ(mixer_.ActiveVoiceCount(), 2);
  scene_.Destroy(object);
  // The voices are counted after a tick, once the scene has had a turn to carry out the
  // destruction.
  scene_.Tick(0.016);
  EXPECT_EQ(mixer_.ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, SetTimeWhileHiddenIsKeptForTheNextPlay) {
  source_->clip = tune_;
  music_->SetActive(false);
  source_->SetTime(21.0);
  // Play on a hidden source is not stored up for later: after the object is shown, the test has to
  // call it again. The position set while hidden does last.
  source_->Play();
  EXPECT_EQ(mixer_.ActiveVoiceCount(), 0);
  music_->SetActive(true);
  source_->Play();
  EXPECT_DOUBLE_EQ(source_->Time(), 21.0);
}

}  // namespace
}  // namespace glimmer
