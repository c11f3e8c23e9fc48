#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/audio_device.h"
#include "platform/audio/deferred_audio_device.h"
#include "platform/audio/null_audio_device.h"
#include "audio_test_clips.h"

namespace glimmer {
namespace {

using test::ConstantClip;

// Points SDL at one audio driver for the life of the object.
class ScopedAudioDriver {
 public:
  explicit ScopedAudioDriver(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~ScopedAudioDriver() {
    if (previous_.empty()) unsetenv("SDL_AUDIODRIVER");
    else setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
  }

 private:
  std::string previous_;
};

TEST(NullAudioDeviceTest, FramesOfRealTimeMovePlayPositions) {
  AudioMixer mixer(48000);
  NullAudioDevice device(mixer);
  EXPECT_TRUE(device.IsNull());
  EXPECT_EQ(device.SampleRate(), 48000);
  const AudioVoiceId voice = mixer.Start({.clip = ConstantClip(8192, 48000 * 10), .delaySeconds = 0.5});
  for (int frame = 0; frame < 120; ++frame) device.Update(1.0 / 60);  // two seconds
  EXPECT_EQ(mixer.FramesElapsed(), 96000);
  EXPECT_DOUBLE_EQ(mixer.State(voice)->position, 1.5);

  device.SetPaused(true);
  device.Update(1.0);
  EXPECT_DOUBLE_EQ(mixer.State(voice)->position, 1.5) << "a paused device stands still";
  device.SetPaused(false);
  device.Update(9.0);
  EXPECT_FALSE(mixer.State(voice)) << "the clip has played to its end";
}

TEST(AudioDeviceTest, HeadlessRunsGetTheNullDevice) {
  AudioMixer mixer;
  const auto device = AudioDevice::OpenDefault(true, mixer);
  ASSERT_TRUE(device);
  EXPECT_TRUE(device->IsNull());
}

// Lets frames of 1/60 s pass until the card's opening has ended; false if it never does.
bool WaitWhileOpening(DeferredAudioDevice& device) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (device.Opening() && std::chrono::steady_clock::now() < deadline) {
    device.Update(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return !device.Opening();
}

TEST(AudioDeviceTest, WithoutASoundOutputTheGameFallsBackToTheNullDevice) {
  ScopedAudioDriver driver("no-such-driver");
  AudioMixer mixer(48000);
  const auto device = AudioDevice::OpenDefault(false, mixer);
  ASSERT_TRUE(device);
  auto* deferred = dynamic_cast<DeferredAudioDevice*>(device.get());
  ASSERT_TRUE(deferred) << "a window's sound output is opened without holding up the first frame";
  ASSERT_TRUE(WaitWhileOpening(*deferred));
  EXPECT_TRUE(device->IsNull());
  // The frame clock still moves play positions on, as a card would.
  const AudioVoiceId voice = mixer.Start({.clip = ConstantClip(8192, 48000 * 10)});
  for (int frame = 0; frame < 60; ++frame) device->Update(1.0 / 60);
  EXPECT_NEAR(mixer.State(voice)->position, 1.0, 1e-9);
}

// SDL's dummy driver consumes audio on its own thread in real time, like a sound card would.
TEST(AudioDeviceTest, TheSdlDevicePullsFromTheMixerOnItsThread) {
  ScopedAudioDriver driver("dummy");
  AudioMixer mixer;
  DeferredAudioDevice device(mixer);
  // Before the card is taken over, frames advance the mixer exactly as the null device would.
  const std::int64_t before = mixer.FramesElapsed();
  device.Update(0.5);
  if (device.Opening()) {
    EXPECT_TRUE(device.IsNull());
    EXPECT_EQ(mixer.FramesElapsed() - before, mixer.OutputRate() / 2);
  }
  ASSERT_TRUE(WaitWhileOpening(device));
  if (device.IsNull()) GTEST_SKIP() << "this SDL build has no dummy audio driver";
  EXPECT_EQ(mixer.OutputRate(), device.SampleRate());
  const AudioVoiceId voice = mixer.Start({.clip = ConstantClip(8192, 48000 * 30), .loop = true});
  // Once the card runs, frames of the game no longer move the mixer themselves.
  const std::int64_t atTakeOver = mixer.FramesElapsed();
  device.Update(100.0);
  EXPECT_LT(mixer.FramesElapsed() - atTakeOver, std::int64_t{48000} * 50);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (mixer.FramesElapsed() < atTakeOver + 4096 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(mixer.FramesElapsed(), atTakeOver + 4096);
  EXPECT_GT(mixer.State(voice)->position, 0.0);

  device.SetPaused(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // lets a callback under way finish
  const std::int64_t pausedAt = mixer.FramesElapsed();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(mixer.FramesElapsed(), pausedAt);
}

}  // namespace
}  // namespace glimmer
