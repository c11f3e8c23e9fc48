// A scripted player on the real scene, the real store and the real first package: it taps the
// screen where the level description says the differences are, the way a person plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "common/game_test_support.h"
#include "game/game_manager.h"
#include "game/level_description.h"
#include "game/pinch_zoom.h"
#include "packages/package_manager.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/device_language.h"
#include "platform/device/device_profile.h"
#include "platform/device/input.h"
#include "platform/device/screen.h"
#include "platform/sdl/sdl_runtime.h"
#include "platform/store/preference_store.h"
#include "platform/ui/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/button.h"
#include "platform/ui/picture_element.h"
#include "platform/ui/text_label.h"
#include "platform/services/desktop_rewarded_video.h"
#include "platform/services/rewarded_video_client.h"
#include "platform/services/rewarded_video_player.h"
#include "platform/services/service_notifications.h"
#include "presentation/panel_messages.h"
#include "scene/game_scene.h"
#include "services/ad_mob_manager.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;

class ScriptedPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetThreshold(LogLevel::Warning);
    dataDir_ = fs::temp_directory_path() / ("glimmer-player-" + std::to_string(std::random_device{}()));
    fs::create_directories(dataDir_);
    DeviceLanguage::Override(SystemLanguage::English);
    Launch();
  }

  // The same game on a small screen, where a frame costs less to draw.
  void LaunchSmall() {
    Quit();
    profile_ = DeviceProfile{"small", 360, 640, {0, 0, 360, 640}};
    Launch();
  }
  void TearDown() override {
    Quit();
    RewardedVideoClient::Install(nullptr);
    DeviceLanguage::ClearOverride();
    Screen::Reset();
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }

  // Starts the program on the data directory, as a player does.
  void Launch() {
    AppPaths::SetPersistentDataPath(dataDir_);
    PreferenceStore::Install(PreferenceStore::Open(dataDir_));
    RuntimeOptions options;
    options.profile = profile_;
    options.headless = true;
    options.dataDirectory = dataDir_;
    options.drawText = false;
    runtime_ = SdlRuntime::Create(options);
    ASSERT_TRUE(runtime_);
    testing::ResetGameStatics();
    Input::Reset();
    scene_ = std::make_unique<Scene>();
    controllers_ = BuildGameScene(*scene_);
    if (!adUnitId_.empty()) controllers_.adMobManager->videoAdUnitId = adUnitId_;
    scene_->Start();
    Frames(2);
  }
  // A returning player with no coins left, on the small screen, with the desktop's video client.
  void LaunchWithoutCoinsAndTheDesktopVideo() {
    RewardedVideoClient::Install(std::make_unique<DesktopRewardedVideo>());
    Quit();
    profile_ = DeviceProfile{"small", 360, 640, {0, 0, 360, 640}};
  PreferenceStore::Install(PreferenceStore::Open(dataDir_));
  PreferenceStore::Instance().SetInt("FirstRun", 1);
  PreferenceStore::Instance().SetInt("Coins", 0);
  PreferenceStore::Instance().SetInt(PanelMessages::kWelcomePendingKey, 0);
  PreferenceStore::Instance().Save();
  PreferenceStore::Install(nullptr);
  Launch();
  }
  void Quit() {
    if (!scene_) return;
    PreferenceStore::Instance().Save();
    scene_.reset();
    ServiceNotifications::Clear();
    runtime_.reset();
    PreferenceStore::Install(nullptr);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime_->RunFrame(*scene_, 1.0 / 60);
  }
  // A finger down and up on different frames, at a screen point (origin lower-left).
  void TapAt(Vector2 point) {
    Input::InjectTouch(0, TouchPhase::Began, point);
    Frames(1);
    Input::InjectTouch(0, TouchPhase::Ended, point);
    Frames(2);
  }
  void Tap(SceneObject* object) {
    ASSERT_NE(object, nullptr);
    TapAt(object->Transform().WorldRect().Center());
  }
  void WaitForLoad() {
    for (int i = 0; i < 120 && (game().loadMask->ActiveSelf() || !game().panelGame->ActiveSelf()); ++i) Frames(1);
  }

  // Where a picture is drawn on the screen, zoom and pan included: its element's corners as its
  // camera shows them.
  Rect DrawnPicture(bool onOriginal) {
    GameManager& g = game();
    const Camera& camera = *(onOriginal ? g.orgCamera : g.diffCamera);
    const Rect world = (onOriginal ? g.imageOriginal : g.imageDifference)->Object().Transform().WorldRect();
    const Vector2 low = camera.WorldToScreenPoint({world.x, world.y, 0});
    const Vector2 high = camera.WorldToScreenPoint({world.x + world.width, world.y + world.height, 0});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }
  // Where difference k of the current level is drawn, from the picture's place on the screen:
  // the centre of its rectangle in the changed picture (or the original one).
  Vector2 DifferenceOnScreen(int k, bool onOriginal) {
    const auto line = LevelDescription::ParseLine(game().imageStepsData[k - 1]);
    EXPECT_TRUE(line);
    const Rect band = DrawnPicture(onOriginal);
    const float centreX = line->x + line->w / 2.0f;
    const float rowFromTop = line->y + line->h / 2.0f - 25;  // rows of the 350-row picture
    return {band.x + band.width * centreX / 480.0f, band.y + band.height * (350 - rowFromTop) / 350.0f};
  }
  // Where difference k's rectangle is drawn on a picture, on the screen.
  Rect DifferenceRectOnScreen(int k, bool onOriginal) {
    const auto line = LevelDescription::ParseLine(game().imageStepsData[k - 1]);
    EXPECT_TRUE(line);
    const Rect band = DrawnPicture(onOriginal);
    const float sx = band.width / 480.0f, sy = band.height / 350.0f;
    return {band.x + line->x * sx, band.y + (375 - line->y - line->h) * sy, line->w * sx, line->h * sy};
  }
  // Where an object on a picture's layer shows on the screen.
  Vector2 OnScreenPoint(Vector2 world, bool onOriginal) {
    return (onOriginal ? game().orgCamera : game().diffCamera)->WorldToScreenPoint({world.x, world.y, 0});
  }
  Vector2 OnScreen(SceneObject* object, bool onOriginal) {
    const Vector3 world = object->Transform().WorldPosition();
    return OnScreenPoint({world.x, world.y}, onOriginal);
  }
  // A point of the changed picture on the screen inside none of the five rectangles.
  Vector2 BesideTheDifferences() {
    for (int row = 30; row < 370; row += 9) {
      for (int column = 5; column < 475; column += 9) {
        bool inside = false;
        for (int k = 0; k < 5; ++k) {
          const auto line = LevelDescription::ParseLine(game().imageStepsData[k]);
          if (column >= line->x - 12 && column < line->x + line->w + 12 && row >= line->y - 12 &&
              row < line->y + line->h + 12) {
            inside = true;
          }
        }
        const Rect band = DrawnPicture(false);
        const Vector2 point{band.x + band.width * column / 480.0f, band.y + band.height * (350 - (row - 25)) / 350.0f};
        // Only where the camera shows it: a zoomed picture reaches beyond its band.
        if (!inside && game().diffCamera->PixelRect().Contains(point)) return point;
      }
    }
    ADD_FAILURE() << "no free point on the picture";
    return {};
  }

  // Each tap target covers its difference's rectangle exactly, on both pictures.
  void ExpectTargetsCoverTheDifferences() {
    for (int k = 1; k <= 5; ++k) {
      for (bool onOriginal : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "difference " << k << (onOriginal ? " on the original" : ""));
        const Rect expected = DifferenceRectOnScreen(k, onOriginal);
        SceneObject* target = (onOriginal ? game().orgButton : game().diffButton)[k - 1];
        const Rect world = target->Transform().WorldRect();
        const Vector2 low = OnScreenPoint({world.x, world.y}, onOriginal);
        const Vector2 high = OnScreenPoint({world.x + world.width, world.y + world.height}, onOriginal);
        EXPECT_NEAR(low.x, expected.x, 1.0f);
        EXPECT_NEAR(low.y, expected.y, 1.0f);
        EXPECT_NEAR(high.x, expected.x + expected.width, 1.0f);
        EXPECT_NEAR(high.y, expected.y + expected.height, 1.0f);
      }
    }
  }
  static void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 2.0f) << what;
    EXPECT_NEAR(actual.y, expected.y, 2.0f) << what;
  }

  void FindAll(int from = 1) {
    for (int k = from; k <= 5; ++k) TapAt(DifferenceOnScreen(k, k % 2 == 0));
    // The completion panel opens once the last sparkle has died away.
    for (int i = 0; i < 180 && !game().panelHint->ActiveSelf(); ++i) Frames(1);
  }

  GameManager& game() { return *controllers_.gameManager; }
  PreferenceStore& store() { return PreferenceStore::Instance(); }

  fs::path dataDir_;
  std::string adUnitId_;
  DeviceProfile profile_ = *DeviceProfile::Find("phone");
  std::unique_ptr<SdlRuntime> runtime_;
  std::unique_ptr<Scene> scene_;
  GameSceneControllers controllers_;
};

TEST_F(ScriptedPlayerTest, PlaysLevelsByTappingTheDifferences) {
  // A first start: the welcome message and 50 coins.
  EXPECT_TRUE(game().welcomeScreen->ActiveSelf());
  EXPECT_EQ(store().GetInt("Coins"), 50);
  Tap(scene_->Find("Canvas/welcomeScreen/box/okButton"));
  EXPECT_FALSE(game().welcomeScreen->ActiveSelf());

  Tap(scene_->Find("Canvas/panelMain/playButton"));
  WaitForLoad();
  ASSERT_TRUE(game().panelGame->ActiveSelf());
  EXPECT_FALSE(game().loadMask->ActiveSelf());

  // A wrong tap costs a star.
  TapAt(BesideTheDifferences());
  EXPECT_EQ(store().GetInt("ErrorCountqx_dravens1"), 1);
  EXPECT_FALSE(game().star3->Object().ActiveSelf());

  // Difference 2 on the original picture, difference 1 on the changed one.
  TapAt(DifferenceOnScreen(2, true));
  EXPECT_EQ(store().GetInt("qx_dravens0"), 2);
  TapAt(DifferenceOnScreen(1, false));
  EXPECT_EQ(store().GetInt("qx_dravens0"), 3);
  EXPECT_EQ(game().currentLevelText->text, "2/5");

  // Zoom in, pan with one finger, zoom out. The magnifier, which ignores wrong taps, is not
  // shown yet: a pan taken for a tap would cost a star here.
  ASSERT_FALSE(game().magnifierGlass->Object().ActiveInHierarchy());
  PinchZoom* zoom = game().GetPinchZoom();
  ASSERT_NE(zoom, nullptr);
  Tap(scene_->Find("Canvas/panelGame/bottomBar/zoomButton"));
  EXPECT_FLOAT_EQ(zoom->differenceRectTransform->localScale.x, 1.5f);
  const Vector3 before = zoom->differencePosition->Transform().localPosition;
  const Vector2 start = game().diffCamera->PixelRect().Center();
  Input::InjectTouch(0, TouchPhase::Began, start);
  Frames(1);
  for (int i = 1; i <= 5; ++i) {
    Input::InjectTouch(0, TouchPhase::Moved, start + Vector2{8.0f * i, 4.0f * i});
    Frames(1);
  }
  Input::InjectTouch(0, TouchPhase::Ended, start + Vector2{40, 20});
  Frames(2);
  EXPECT_GT(zoom->differencePosition->Transform().localPosition.x, before.x + 20);
  EXPECT_EQ(store().GetInt("ErrorCountqx_dravens1"), 1) << "a pan is no wrong tap";
  Tap(scene_->Find("Canvas/panelGame/bottomBar/zoomButton"));
  EXPECT_FLOAT_EQ(zoom->differenceRectTransform->localScale.x, 1.0f);

  // A hint costs a coin and points at difference 3.
  Tap(scene_->Find("Canvas/panelGame/bottomBar/hintButton"));
  EXPECT_EQ(store().GetInt("Coins"), 49);
  EXPECT_TRUE(game().magnifierGlass->Object().ActiveSelf());
  EXPECT_EQ(game().currentDiff, 3);

  FindAll(3);
  EXPECT_EQ(store().GetInt("qx_dravens0"), 31);
  EXPECT_TRUE(game().panelHint->ActiveSelf());
  // The papyrus shows the two stars the wrong tap left.
  const auto papyrusStar = [&](int k) {
    return scene_->Find("Canvas/panelGame/panelHint/papyrus/stars/star" + std::to_string(k))->GetComponent<Image>();
  };
  const std::shared_ptr<Sprite> full = game().star1->sprite;
  ASSERT_TRUE(full);
  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(papyrusStar(k)->sprite) << k;
    EXPECT_EQ(papyrusStar(k)->sprite->picture == full->picture, k <= 2) << k;
  }

  // On to level 2; the program ends in the middle of it.
  Tap(scene_->Find("Canvas/panelGame/panelHint/papyrus/nextLevel"));
  WaitForLoad();
  EXPECT_EQ(store().GetInt("qx_dravensCurrentLevel"), 2);
  TapAt(DifferenceOnScreen(4, false));
  EXPECT_EQ(store().GetInt("qx_dravens1"), 8);
  Quit();

  Launch();
  EXPECT_FALSE(game().welcomeScreen->ActiveSelf());
  EXPECT_EQ(store().GetInt("Coins"), 49);
  Tap(scene_->Find("Canvas/panelMain/playButton"));
  WaitForLoad();
  EXPECT_EQ(GameManager::currentLevel, 2);
  EXPECT_EQ(game().currentLevelText->text, "1/5");
  EXPECT_TRUE(game().circle[3]->ActiveSelf()) << "the difference found before the restart stays circled";
  EXPECT_FALSE(game().diffButton[3]->ActiveSelf());
}

TEST_F(ScriptedPlayerTest, TenCompletedLevelsPayTheFirstAwardExactlyOnce) {
  LaunchSmall();
  game().welcomeScreen->SetActive(false);
  Tap(scene_->Find("Canvas/panelMain/playButton"));
  WaitForLoad();
  const int coinsAtStart = store().GetInt("Coins");
  for (int level = 1; level <= 11; ++level) {
    SCOPED_TRACE(level);
    ASSERT_EQ(GameManager::currentLevel, level);
    FindAll();
    EXPECT_EQ(store().GetInt("qx_dravens" + std::to_string(level - 1)), 31);
    EXPECT_EQ(store().GetInt("qx_dravensS"), level);
    EXPECT_EQ(store().GetInt("Coins"), coinsAtStart + (level >= 10 ? 10 : 0));
    EXPECT_EQ(store().GetInt("AWARD1"), level >= 10 ? 1 : 0);
    // The award pop-up holds the taps for its three seconds.
    for (int i = 0; i < 240 && game().achiAward->ActiveSelf(); ++i) Frames(1);
    Tap(scene_->Find("Canvas/panelGame/panelHint/papyrus/nextLevel"));
    WaitForLoad();
    // The level loaded after the tenth completed one offers the rate prompt, over the award.
    ASSERT_EQ(game().panelRateBox->ActiveSelf(), level == 10);
    if (level == 10) {
      EXPECT_FALSE(game().achiAward->ActiveSelf());
      Tap(scene_->Find("Canvas/panelRateBox/box/closeButton"));
      EXPECT_FALSE(game().panelRateBox->ActiveSelf());
    }
  }
  EXPECT_EQ(store().GetInt("ACHI"), 1);
  EXPECT_EQ(store().GetInt("RateBoxCON10"), 1);
}

// A player without coins: the hint offers the video, which plays to its end under a
// countdown nothing skips, and pays five coins.
TEST_F(ScriptedPlayerTest, AtZeroCoinsTheHintPlaysTheRewardedVideoThatPaysFiveCoins) {
  LaunchWithoutCoinsAndTheDesktopVideo();
  Tap(scene_->Find("Canvas/panelMain/playButton"));
  WaitForLoad();
  SceneObject* video = scene_->Find("Canvas/panelRewardedVideo");
  SceneObject* close = scene_->Find("Canvas/panelRewardedVideo/corner/closeButton");
  ASSERT_TRUE(video && close);
  EXPECT_TRUE(AdMobManager::rewardVideoReady);

  Tap(scene_->Find("Canvas/panelGame/bottomBar/hintButton"));
  ASSERT_TRUE(video->ActiveSelf()) << "no coins: the hint offers the video";
  EXPECT_FALSE(game().magnifierGlass->Object().ActiveSelf());
  Frames(120);
  // Neither the back key nor a tap where the close button will be ends it early.
  Input::InjectBack();
  Frames(2);
  TapAt(close->Transform().WorldRect().Center());
  EXPECT_TRUE(video->ActiveSelf());
  EXPECT_FALSE(close->ActiveSelf());
  EXPECT_TRUE(game().panelGame->ActiveSelf()) << "the back key went to the level screen";
  EXPECT_EQ(store().GetInt("Coins"), 0);

  Frames(200);  // past the five seconds
  ASSERT_TRUE(close->ActiveSelf());
  Tap(close);
  EXPECT_FALSE(video->ActiveSelf());
  EXPECT_EQ(game().coins, 5);
  EXPECT_EQ(store().GetInt("Coins"), 5);
  EXPECT_EQ(store().GetInt("AdMobReward"), 5);
  EXPECT_EQ(game().reward->text, "+5");
  EXPECT_EQ(game().helpCountText->text, "5");
  // The next video is requested once this one closed.
  Frames(2);
  EXPECT_TRUE(game().watchAdButton->Object().ActiveSelf());
}

// An ad unit with no video: the button stays hidden and the hint at 0 coins shows nothing.
TEST_F(ScriptedPlayerTest, AVideoThatFailsToLoadLeavesTheHintWithoutEffect) {
  adUnitId_ = "no-such-video";
  LaunchWithoutCoinsAndTheDesktopVideo();
  Tap(scene_->Find("Canvas/panelMain/playButton"));
  WaitForLoad();
  EXPECT_FALSE(AdMobManager::rewardVideoReady);
  EXPECT_FALSE(game().watchAdButton->Object().ActiveSelf());
  Tap(scene_->Find("Canvas/panelGame/bottomBar/hintButton"));
  EXPECT_FALSE(scene_->Find("Canvas/panelRewardedVideo")->ActiveSelf());
  EXPECT_FALSE(game().magnifierGlass->Object().ActiveSelf());
  EXPECT_EQ(store().GetInt("Coins"), 0);
}

// The same play on screens whose shape leaves the pictures narrower than the screen: every tap,
// marker, magnifier and pan lands on the differences where the pictures are really drawn.
class PicturePlacementTest : public ScriptedPlayerTest, public ::testing::WithParamInterface<DeviceProfile> {
 protected:
  void SetUp() override {
    ScriptedPlayerTest::SetUp();
    Quit();
    profile_ = GetParam();
    Launch();
    game().welcomeScreen->SetActive(false);
    Tap(scene_->Find("Canvas/panelMain/playButton"));
    WaitForLoad();
  }
};

TEST_P(PicturePlacementTest, TapsMarkersMagnifierAndPanLandOnTheDifferences) {
  ASSERT_TRUE(game().panelGame->ActiveSelf());
  // The pictures keep their shape and stand in the middle of the screen.
  for (bool onOriginal : {false, true}) {
    const Rect band = DrawnPicture(onOriginal);
    EXPECT_NEAR(band.width / band.height, 480.0f / 350.0f, 0.01f);
    EXPECT_NEAR(band.x + band.width / 2, Screen::width() / 2.0f, 1.0f);
    EXPECT_LT(band.width, Screen::width() - 1.0f) << "this screen is wider than the pictures";
  }
  ExpectTargetsCoverTheDifferences();

  // A find circles the difference on both pictures.
  TapAt(DifferenceOnScreen(1, false));
  ASSERT_EQ(store().GetInt("qx_dravens0"), 1);
  ExpectNear(OnScreen(game().circle[0], false), DifferenceOnScreen(1, false), "marker on the changed picture");
  ExpectNear(OnScreen(game().circleUpper[0], true), DifferenceOnScreen(1, true), "marker on the original");

  // The magnifier points at difference 2 and a tap there takes it.
  Tap(scene_->Find("Canvas/panelGame/bottomBar/hintButton"));
  ASSERT_TRUE(game().magnifierGlass->Object().ActiveSelf());
  ExpectNear(OnScreen(&game().magnifierGlass->Object(), false), DifferenceOnScreen(2, false), "magnifier");
  TapAt(DifferenceOnScreen(2, false));
  EXPECT_EQ(store().GetInt("qx_dravens0"), 3);

  // Zoomed in and panned, the pictures still keep their shape, stay over the pictures' band, and
  // the differences are where they are drawn now.
  Tap(scene_->Find("Canvas/panelGame/bottomBar/zoomButton"));
  const Vector2 start = BesideTheDifferences();
  Input::InjectTouch(0, TouchPhase::Began, start);
  Frames(1);
  for (int i = 1; i <= 5; ++i) {
    Input::InjectTouch(0, TouchPhase::Moved, start + Vector2{-6.0f * i, 3.0f * i});
    Frames(1);
  }
  Input::InjectTouch(0, TouchPhase::Ended, start + Vector2{-30, 15});
  Frames(2);
  const Rect zoomed = DrawnPicture(false), band = game().diffCamera->PixelRect();
  EXPECT_NEAR(zoomed.width, band.width * 1.5f, 1.0f);
  EXPECT_LT(zoomed.x, band.x) << "a pan never uncovers the backdrop beside the picture";
  EXPECT_GT(zoomed.x + zoomed.width, band.x + band.width);
  const PinchZoom& zoom = *game().GetPinchZoom();
  EXPECT_LT(zoom.maxW, band.width * 0.25f + 0.5f) << "the pan limit follows the picture's width";
  EXPECT_EQ(store().GetInt("ErrorCountqx_dravens1"), 0) << "a pan is no wrong tap";
  // The first remaining difference the zoomed view still shows (the level decides where they lie).
  int zoomedFind = 0;
  for (int k = 3; k <= 5 && zoomedFind == 0; ++k) {
    if (band.Contains(DifferenceOnScreen(k, false))) zoomedFind = k;
  }
  ASSERT_NE(zoomedFind, 0) << "the pan hid every remaining difference";
  TapAt(DifferenceOnScreen(zoomedFind, false));
  EXPECT_EQ(store().GetInt("qx_dravens0"), 3 | (1 << (zoomedFind - 1)));
  ExpectNear(OnScreen(game().circle[zoomedFind - 1], false), DifferenceOnScreen(zoomedFind, false),
             "marker while zoomed");
  Tap(scene_->Find("Canvas/panelGame/bottomBar/zoomButton"));

  for (int k = 3; k <= 5; ++k) {
    if (k != zoomedFind) TapAt(DifferenceOnScreen(k, k % 2 == 0));
  }
  for (int i = 0; i < 180 && !game().panelHint->ActiveSelf(); ++i) Frames(1);
  EXPECT_EQ(store().GetInt("qx_dravens0"), 31);
  EXPECT_EQ(store().GetInt("ErrorCountqx_dravens1"), 0) << "no tap missed";
}

INSTANTIATE_TEST_SUITE_P(WideScreens, PicturePlacementTest,
                         ::testing::Values(*DeviceProfile::Find("tablet"),
                                           DeviceProfile{"custom", 720, 1280, {0, 0, 720, 1280}}),
                         [](const ::testing::TestParamInfo<DeviceProfile>& info) { return info.param.name; });

// The device changes in the middle of a level (the portrait phone becomes the tablet, then a
// window makes the tablet taller): the pictures are laid out for each new screen, and the tap
// targets, the found marker, the magnifier and the zoom stay on the differences as drawn.
TEST_F(ScriptedPlayerTest, TapsMarkersMagnifierAndZoomFollowASwitchOfDeviceMidLevel) {
  game().welcomeScreen->SetActive(false);
  Tap(scene_->Find("Canvas/panelMain/playButton"));
  WaitForLoad();
  ASSERT_TRUE(game().panelGame->ActiveSelf());
  TapAt(DifferenceOnScreen(1, false));
  ASSERT_EQ(store().GetInt("qx_dravens0"), 1);
  Tap(scene_->Find("Canvas/panelGame/bottomBar/hintButton"));
  ASSERT_TRUE(game().magnifierGlass->Object().ActiveSelf());
  Tap(scene_->Find("Canvas/panelGame/bottomBar/zoomButton"));
  ASSERT_TRUE(PinchZoom::zoomedIn);
  const Rect phoneBand = game().diffCamera->PixelRect();

  runtime_->SwitchDevice(*DeviceProfile::Find("tablet"));
  Frames(1);
  ASSERT_EQ(runtime_->renderer().Capture().Width(), 1536);
  const Rect band = game().diffCamera->PixelRect();
  EXPECT_GT(band.width, phoneBand.width) << "the pictures are laid out for the larger screen";
  EXPECT_NEAR(band.x + band.width / 2, 768, 1.0f);
  // Still zoomed, centred on the new band, with pan limits of the new picture's width.
  ASSERT_TRUE(PinchZoom::zoomedIn);
  const Rect zoomed = DrawnPicture(false);
  EXPECT_NEAR(zoomed.width, band.width * 1.5f, 1.0f);
  EXPECT_NEAR(zoomed.x + zoomed.width / 2, band.x + band.width / 2, 1.0f);
  EXPECT_NEAR(game().GetPinchZoom()->maxW, band.width * 0.5f - 138 * band.width / 480.0f, 0.5f);
  ExpectNear(OnScreen(game().circle[0], false), DifferenceOnScreen(1, false), "marker while zoomed on the tablet");
  ExpectNear(OnScreen(&game().magnifierGlass->Object(), false), DifferenceOnScreen(2, false),
             "magnifier while zoomed on the tablet");
  Tap(scene_->Find("Canvas/panelGame/bottomBar/zoomButton"));
  ASSERT_FALSE(PinchZoom::zoomedIn);
  ExpectTargetsCoverTheDifferences();
  ExpectNear(OnScreen(game().circleUpper[0], true), DifferenceOnScreen(1, true), "marker on the original");
  TapAt(DifferenceOnScreen(2, false));
  EXPECT_EQ(store().GetInt("qx_dravens0"), 3) << "the magnifier's difference is taken where it is drawn now";

  runtime_->ResizeWindow(500, 1000);
  Frames(1);
  ASSERT_EQ(Screen::height(), 3072);
  ExpectTargetsCoverTheDifferences();
  ExpectNear(OnScreen(game().circle[1], false), DifferenceOnScreen(2, false), "marker in the taller window");
  FindAll(3);
  EXPECT_EQ(store().GetInt("qx_dravens0"), 31);
  EXPECT_EQ(store().GetInt("ErrorCountqx_dravens1"), 0) << "no tap missed";
  EXPECT_TRUE(game().panelHint->ActiveSelf());
}

// The device changes on the main menu, before the level screen was ever shown: the first level
// is laid out exactly as on a game started on that device.
TEST_F(ScriptedPlayerTest, ALevelFirstShownAfterASwitchOfDeviceIsLaidOutAsOnThatDevice) {
  struct Placement {
    Rect original, difference, topBar, bottomBar;
  };
  const auto playAndMeasure = [this] {
    game().welcomeScreen->SetActive(false);
    Tap(scene_->Find("Canvas/panelMain/playButton"));
    WaitForLoad();
    EXPECT_TRUE(game().panelGame->ActiveSelf());
    return Placement{game().orgCamera->PixelRect(), game().diffCamera->PixelRect(),
                     scene_->Find("Canvas/panelGame/topBar")->Transform().WorldRect(),
                     scene_->Find("Canvas/panelGame/bottomBar")->Transform().WorldRect()};
  };
  Quit();
  profile_ = *DeviceProfile::Find("tablet");
  Launch();
  const Placement fresh = playAndMeasure();
  Quit();
  profile_ = *DeviceProfile::Find("phone");
  Launch();
  Frames(2);
  runtime_->SwitchDevice(*DeviceProfile::Find("tablet"));
  Frames(2);
  const Placement switched = playAndMeasure();
  const auto expectSame = [](Rect actual, Rect expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.5f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.5f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.5f) << what;
  };
  expectSame(switched.original, fresh.original, "the original picture");
  expectSame(switched.difference, fresh.difference, "the changed picture");
  expectSame(switched.topBar, fresh.topBar, "the top bar");
  expectSame(switched.bottomBar, fresh.bottomBar, "the bottom bar");
  ExpectTargetsCoverTheDifferences();
  FindAll();
  EXPECT_EQ(store().GetInt("qx_dravens0"), 31);
  EXPECT_EQ(store().GetInt("ErrorCountqx_dravens1"), 0) << "no tap missed";
}

// Two fingers spreading zoom both pictures in, one finger pans them together (and costs no star),
// two fingers closing zoom them out to where they were.
TEST_F(ScriptedPlayerTest, APinchZoomsBothPicturesAndAPanMovesThemTogether) {
  Tap(scene_->Find("Canvas/welcomeScreen/box/okButton"));
  Tap(scene_->Find("Canvas/panelMain/playButton"));
  WaitForLoad();
  PinchZoom* zoom = game().GetPinchZoom();
  ASSERT_NE(zoom, nullptr);
  const Vector3 orgStart = zoom->originalPosition->Transform().localPosition;
  const Vector3 diffStart = zoom->differencePosition->Transform().localPosition;
  const Vector2 centre = game().diffCamera->PixelRect().Center();
  const auto twoFingers = [&](float from, float to) {
    Input::InjectTouch(0, TouchPhase::Began, centre - Vector2{from, 0});
    Input::InjectTouch(1, TouchPhase::Began, centre + Vector2{from, 0});
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
      const float apart = from + (to - from) * i / 4.0f;
      Input::InjectTouch(0, TouchPhase::Moved, centre - Vector2{apart, 0});
      Input::InjectTouch(1, TouchPhase::Moved, centre + Vector2{apart, 0});
      Frames(1);
    }
    Input::InjectTouch(0, TouchPhase::Ended, centre - Vector2{to, 0});
    Input::InjectTouch(1, TouchPhase::Ended, centre + Vector2{to, 0});
    Frames(3);
  };
  twoFingers(40, 240);
  EXPECT_TRUE(zoom->zoomedIn);
  EXPECT_FLOAT_EQ(zoom->originalRectTransform->localScale.x, 1.5f);
  EXPECT_FLOAT_EQ(zoom->differenceRectTransform->localScale.x, 1.5f);

  Input::InjectTouch(0, TouchPhase::Began, centre);
  Frames(1);
  for (int i = 1; i <= 5; ++i) {
    Input::InjectTouch(0, TouchPhase::Moved, centre + Vector2{-6.0f * i, 5.0f * i});
    Frames(1);
  }
  Input::InjectTouch(0, TouchPhase::Ended, centre + Vector2{-30, 25});
  Frames(2);
  const Vector3 orgMoved = zoom->originalPosition->Transform().localPosition - orgStart;
  const Vector3 diffMoved = zoom->differencePosition->Transform().localPosition - diffStart;
  EXPECT_LT(diffMoved.x, -20.0f);
  EXPECT_GT(diffMoved.y, 15.0f);
  EXPECT_EQ(orgMoved, diffMoved) << "the two pictures move as one";
  EXPECT_EQ(store().GetInt("ErrorCountqx_dravens1"), 0) << "a pan is no wrong tap";

  twoFingers(240, 40);
  EXPECT_FALSE(zoom->zoomedIn);
  EXPECT_FLOAT_EQ(zoom->differenceRectTransform->localScale.x, 1.0f);
  EXPECT_EQ(zoom->differencePosition->Transform().localPosition, diffStart);
  EXPECT_EQ(zoom->originalPosition->Transform().localPosition, orgStart);
}

}  // namespace
}  // namespace glimmer
