// The small scene animators and the info panel's demonstration, on objects of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "game/game_manager.h"
#include "packages/package_manager.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/app_paths.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/input.h"
#include "platform/device/screen_capture.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "presentation/accelerometer.h"
#include "presentation/animator_cross_fade.h"
#include "presentation/character_chlotes.h"
#include "presentation/gif_animation.h"
#include "presentation/info_animation_helper.h"
#include "presentation/light_manager.h"
#include "presentation/move_clock_hinch.h"
#include "presentation/take_screenshot.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh fixture, and so its own scene_, but Time, Input, ScreenCapture and
// GameManager::SFX_ON are static and shared by the whole test program. SetUp puts them in a known
// state, so a test gives the same result alone or after the others.
class AnimatorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Input::Reset();
    ScreenCapture::Reset();
    GameManager::SFX_ON = 1;
  }
  // Runs even when an ASSERT ends a test early, so a time scale of 0 left by the sparkles panel or
  // effects switched off by the lantern test can't leak into the next test.
  void TearDown() override {
    Time::setTimeScale(1);
    GameManager::SFX_ON = 1;
    ScreenCapture::Reset();
  }
  // The step is fixed rather than read from a real clock, so the game time that passes depends
  // only on count: 60 frames at the default step make about one second.
  void Frames(int count, double seconds = 1.0 / 60) {
    for (int i = 0; i < count; ++i) scene_.Tick(seconds);
  }
  Scene scene_;
};

TEST_F(AnimatorsTest, ClockHandsStandAtTheAnglesOfTheTime) {
  struct Case {
    int h, m, s;
    float hour, minute, second;
  };
  // For 15:30:45 the hour hand stands at 3 * 30 + 30 / 2 = 105 degrees, with the seconds left out,
  // the minute hand at 30 * 6 + 45 / 10 = 184.5 and the second hand at 45 * 6 = 270. Twelve is
  // taken off only for hours above 12, so noon gives 360 while midnight gives 0.
  const Case cases[] = {{15, 30, 45, 105, 184.5f, 270}, {12, 0, 0, 360, 0, 0}, {0, 0, 0, 0, 0, 0},
                        {23, 59, 59, 359.5f, 359.9f, 354}, {13, 15, 0, 37.5f, 90, 0}};
  SceneObject& clock = scene_.CreateObject("clock");
  MoveClockHinch& hinch = clock.AddComponent<MoveClockHinch>();
  for (const Case& c : cases) {
    hinch.CalculateRotations(c.h, c.m, c.s);
    EXPECT_FLOAT_EQ(hinch.hourPosition, c.hour) << c.h << ":" << c.m << ":" << c.s;
    EXPECT_FLOAT_EQ(hinch.minutePosition, c.minute) << c.h << ":" << c.m << ":" << c.s;
    EXPECT_FLOAT_EQ(hinch.secondPosition, c.second) << c.h << ":" << c.m << ":" << c.s;
    EXPECT_FLOAT_EQ(hinch.timeRotation[0], c.hour);
  }
}

TEST_F(AnimatorsTest, ClockHandsTurnClockwiseOnTheScreen) {
  SceneObject& clock = scene_.CreateObject("clock");
  MoveClockHinch& hinch = clock.AddComponent<MoveClockHinch>();
  hinch.hours = &clock.CreateChild("hours");
  hinch.minutes = &clock.CreateChild("minutes");
  hinch.seconds = &clock.CreateChild("seconds");
  hinch.ShowTime(3, 30, 45);
  // A hand drawn pointing to twelve (up): the hour hand points right and a little down, the minute
  // hand down, the second hand left.
  const auto pointing = [](SceneObject* hand) { return hand->Transform().LocalToWorld().Apply({0, 1}); };
  // With y pointing up, a clockwise turn by a gives (sin a, cos a). The hour hand at 105 degrees
  // is near (0.97, -0.26); a counterclockwise turn would make x negative and fail the first check.
  const Vector2 hour = pointing(hinch.hours), minute = pointing(hinch.minutes), second = pointing(hinch.seconds);
  EXPECT_GT(hour.x, 0.9f);
  EXPECT_NEAR(minute.y, -1, 0.01f);  // 184.5 degrees
  EXPECT_LT(minute.x, 0.0f) << "just past the half hour it leans to the left";
  EXPECT_NEAR(second.x, -1, 1e-4f);
}

TEST_F(AnimatorsTest, FlipBookFrameFollowsGameTime) {
  // The frame is floor(time * rate) modulo the frame count: 1.0 * 15 = 15, and 15 % 4 = 3. Below,
  // 2.5 * 8 = 20 wraps to 4.
  EXPECT_EQ(GifAnimation::FrameAt(1.0, 15, 4), 3);
  EXPECT_EQ(GifAnimation::FrameAt(0.0, 15, 4), 0);
  EXPECT_EQ(GifAnimation::FrameAt(0.99, 15, 4), 2);  // floor(14.85) = 14
  EXPECT_EQ(GifAnimation::FrameAt(2.5, 8, 8), 4);
  EXPECT_EQ(GifAnimation::FrameAt(1.0, 15, 0), 0) << "no frames shows nothing, never divides by zero";

  SceneObject& object = scene_.CreateObject("gif");
  Image& image = object.AddComponent<Image>();
  GifAnimation& gif = object.AddComponent<GifAnimation>();
  for (int i = 0; i < 4; ++i) gif.frames.push_back(Sprite::FromPicture(std::make_shared<Picture>(2, 2)));
  scene_.Start();
  Frames(60);  // one second of game time
  // The expected frame comes from the clock, not from a literal 3, because sixty added steps of
  // 1/60 may end a hair below 1.0, where the floor is 14 and the frame 2. The rate isn't set here,
  // so this also pins the component's default of 15.
  EXPECT_EQ(gif.index, GifAnimation::FrameAt(Time::time(), 15, 4));
  EXPECT_EQ(image.sprite, gif.frames[gif.index]);
}

TEST_F(AnimatorsTest, SparklesStartOutOfStepAndFreezeGameTimeWhileShown) {
  auto clip = std::make_shared<AnimationClip>("bling", 2.0f, true);
  clip->AddCurve("", AnimatedProperty::ColorA, {{0, 0}, {2, 1}});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Idle");
  controller->AddState("bling", clip);
  SceneObject& panel = scene_.CreateObject("panel");
  AnimatorCrossFade& crossFade = panel.AddComponent<AnimatorCrossFade>();
  for (int i = 0; i < 6; ++i) {
    SceneObject& bling = panel.CreateChild("bling" + std::to_string(i));
    bling.AddComponent<Image>();
    Animator& animator = bling.AddComponent<Animator>(controller);
    // Showing the panel sets the time scale to 0, and an animator running on scaled time would
    // stand still with the game.
    animator.useUnscaledTime = true;
    crossFade.blings.push_back(&animator);
  }
  // Hidden before Start, so that the SetActive(true) below is what sets the sparkles going. No
  // frame is ticked after it: the checks see what activation does at once.
  panel.SetActive(false);
  scene_.Start();
  panel.SetActive(true);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  std::vector<float> starts;
  for (Animator* animator : crossFade.blings) {
    EXPECT_TRUE(animator->IsInState("bling"));
    starts.push_back(animator->CurrentStateNormalizedTime());
  }
  // After sorting, the ends hold the smallest and largest start, so the check fails only if all
  // six are equal; some of them may coincide.
  std::sort(starts.begin(), starts.end());
  EXPECT_LT(starts.front(), starts.back()) << "six sparkles never all start at one point";
  panel.SetActive(false);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AnimatorsTest, TheLanternClicksOnlyWithTheEffectsOn) {
  SceneObject& lantern = scene_.CreateObject("lantern");
  Image& image = lantern.AddComponent<Image>();
  AudioSource& sfx = lantern.AddComponent<AudioSource>();
  LightManager& light = lantern.AddComponent<LightManager>();
  light.sfx = &sfx;
  // 48000 samples at 48000 per second on one channel last one second, and no frame is ticked
  // before the voices are counted.
  light.clip = std::make_shared<AudioClip>("click", 48000, 1, std::vector<std::int16_t>(48000, 100));
  light.lightOn = Sprite::FromPicture(std::make_shared<Picture>(2, 2));
  light.lightOff = Sprite::FromPicture(std::make_shared<Picture>(2, 2));
  scene_.Start();
  AudioMixer& mixer = AudioMixer::Instance();
  // The mixer is shared, so voices left from elsewhere would spoil the counts below.
  mixer.StopAll();

  GameManager::SFX_ON = 0;
  // The lantern starts lit, so the first switch turns it off. The state and picture change even
  // with the effects off; only the click depends on SFX_ON.
  light.LightSwitch();
  EXPECT_FALSE(light.lightIsOn);
  EXPECT_EQ(image.sprite, light.lightOff);
  EXPECT_EQ(mixer.ActiveVoiceCount(), 0) << "effects off: no click";

  GameManager::SFX_ON = 1;
  light.LightSwitch();
  EXPECT_TRUE(light.lightIsOn);
  EXPECT_EQ(image.sprite, light.lightOn);
  EXPECT_EQ(mixer.ActiveVoiceCount(), 1);
  mixer.StopAll();
}

TEST_F(AnimatorsTest, TheFlagSwaysWithTheTiltButNeverPastTheLimit) {
  // A steady tilt turns it a little each frame, towards the tilt.
  float angle = 0;
  // NextAngle takes the present angle and the tilt and returns the next angle, so each result is
  // fed back in.
  for (int i = 0; i < 10; ++i) angle = Accelerometer::NextAngle(angle, 0.2f);
  EXPECT_GT(angle, 0.0f);
  const float after10 = angle;
  angle = Accelerometer::NextAngle(angle, -0.2f);
  EXPECT_LT(angle, after10) << "tilting the other way turns it back";
  // Pushed on, the quaternion's z stops short of 0.3 (about 35 degrees) and the picture stays.
  angle = 0;
  for (int i = 0; i < 2000; ++i) angle = Accelerometer::NextAngle(angle, 1.0f);
  // A turn by angle about z has the quaternion z sin(angle / 2), hence the halving and the change
  // to radians. With the check below, the angle must settle between 30 and about 34.9 degrees.
  EXPECT_LT(std::sin(angle / 2 * 3.14159265f / 180), 0.3f);
  EXPECT_GT(angle, 30.0f);
  EXPECT_FLOAT_EQ(Accelerometer::NextAngle(angle, 1.0f), Accelerometer::NextAngle(angle, 1.0f));
}

TEST_F(AnimatorsTest, ScreenshotsAreNumberedOnFromTheLastFile) {
  const fs::path folder = fs::temp_directory_path() / ("glimmer-shots-" + std::to_string(std::random_device{}()));
  fs::create_directories(folder);
  // Must come before Start, when the component looks for existing screenshots in this folder.
  AppPaths::SetPersistentDataPath(folder);
  // The content is no real picture; the numbering goes by the file names. Each temporary stream
  // closes at the end of its statement, so both files exist before Start.
  for (int i : {0, 1}) std::ofstream(folder / ("Screenshot" + std::to_string(i) + ".png")) << "x";
  SceneObject& object = scene_.CreateObject("keys");
  TakeScreenshot& screenshots = object.AddComponent<TakeScreenshot>();
  scene_.Start();
  EXPECT_EQ(screenshots.screenshotCount, 2) << "a restart goes on after the files already there";
  for (int press = 0; press < 2; ++press) {
    Input::InjectSpaceKey();
    // Update comes between the injected key and the tick, so that the frame sees the press.
    // Nothing is taken inside the loop: both requests have to wait in order.
    Input::Update();
    Frames(1);
  }
  // Declarators are initialized from left to right, so first holds the earlier request.
  const auto first = ScreenCapture::Take(), second = ScreenCapture::Take();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->file, folder / "Screenshot2.png");
  EXPECT_EQ(second->file, folder / "Screenshot3.png");
  EXPECT_EQ(first->scale, TakeScreenshot::kScale);
  // An Update with no new key ends the press, so the next frame must ask for nothing.
  Input::Update();
  Frames(1);
  EXPECT_FALSE(ScreenCapture::Take()) << "one press, one screenshot";
  fs::remove_all(folder);
}

TEST_F(AnimatorsTest, TheClothesFollowTheActivePackage) {
  EXPECT_EQ(CharacterChlotes::ClothesPath(2), "Sprites/CharacterClothes/" + PackageManager::packages[2] + "Girl");
  // An index outside the list falls back to package 0; 0 itself gives the same path in the
  // ordinary way.
  for (int outside : {-1, 0, 4, 9}) {
    EXPECT_EQ(CharacterChlotes::ClothesPath(outside), "Sprites/CharacterClothes/" + PackageManager::packages[0] + "Girl");
  }
}

TEST_F(AnimatorsTest, TheInfoDemonstrationShowsEachTouchAndStartsHidden) {
  SceneObject& panel = scene_.CreateObject("panelInfo");
  SceneObject& circle1 = panel.CreateChild("circle1");
  SceneObject& circle2 = panel.CreateChild("circle2");
  SceneObject& magic = panel.CreateChild("magic");
  // The circles differ in x, so the sparkle's x alone tells which circle it was moved to.
  circle1.Transform().localPosition = {10, 20, 0};
  circle2.Transform().localPosition = {-30, -40, 0};
  InfoAnimationHelper& helper = panel.AddComponent<InfoAnimationHelper>();
  helper.circle1 = &circle1;
  helper.circle2 = &circle2;
  helper.magic = &magic;
  scene_.Start();
  EXPECT_FALSE(circle1.ActiveSelf());
  EXPECT_FALSE(circle2.ActiveSelf());
  EXPECT_FALSE(magic.ActiveSelf());

  // The first event of a touch moves the sparkle to the circle and shows it; the matching Back
  // event then hides it and reveals the circle.
  helper.OnAnimationEvent("touch2Info");
  EXPECT_TRUE(magic.ActiveSelf());
  EXPECT_FLOAT_EQ(magic.Transform().localPosition.x, -30);
  helper.OnAnimationEvent("touch2BackInfo");
  EXPECT_TRUE(circle2.ActiveSelf());
  EXPECT_FALSE(magic.ActiveSelf());
  helper.OnAnimationEvent("touch1Info");
  EXPECT_FLOAT_EQ(magic.Transform().localPosition.x, 10) << "the sparkle goes back to the first difference";
  // An unknown event name is ignored, so the sparkle shown by touch1Info stays.
  helper.OnAnimationEvent("something else");
  EXPECT_TRUE(magic.ActiveSelf());

  // Closing and reopening the panel starts with both circles hidden.
  panel.SetActive(false);
  // circle2 and the sparkle were still showing when the panel closed, so hiding them has to happen
  // again on each opening, not just at Start.
  panel.SetActive(true);
  EXPECT_FALSE(circle1.ActiveSelf());
  EXPECT_FALSE(circle2.ActiveSelf());
  EXPECT_FALSE(magic.ActiveSelf());
}

}  // namespace
}  // namespace glimmer
