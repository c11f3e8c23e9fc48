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
#include "platform/ui/text_label.h"
#include "scene/game_scene.h"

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
    scene_->Start();
    Frames(2);
  }
  void Quit() {
    if (!scene_) return;
    PreferenceStore::Instance().Save();
    scene_.reset();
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

  // Where difference k of the current level is drawn, from the picture's place on the screen:
  // the centre of its rectangle in the changed picture (or the original one).
  Vector2 DifferenceOnScreen(int k, bool onOriginal) {
    GameManager& g = game();
    const auto line = LevelDescription::ParseLine(g.imageStepsData[k - 1]);
    EXPECT_TRUE(line);
    const Rect band = (onOriginal ? g.orgCamera : g.diffCamera)->PixelRect();
    const float centreX = line->x + line->w / 2.0f;
    const float rowFromTop = line->y + line->h / 2.0f - 25;  // rows of the 350-row picture
    return {band.x + band.width * centreX / 480.0f, band.y + band.height * (350 - rowFromTop) / 350.0f};
  }
  // A point of the changed picture inside none of the five rectangles.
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
        if (!inside) {
          const Rect band = game().diffCamera->PixelRect();
          return {band.x + band.width * column / 480.0f, band.y + band.height * (350 - (row - 25)) / 350.0f};
        }
      }
    }
    ADD_FAILURE() << "no free point on the picture";
    return {};
  }

  void FindAll(int from = 1) {
    for (int k = from; k <= 5; ++k) TapAt(DifferenceOnScreen(k, k % 2 == 0));
    // The completion panel opens once the last sparkle has died away.
    for (int i = 0; i < 180 && !game().panelHint->ActiveSelf(); ++i) Frames(1);
  }

  GameManager& game() { return *controllers_.gameManager; }
  PreferenceStore& store() { return PreferenceStore::Instance(); }

  fs::path dataDir_;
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

  // A hint costs a coin and points at difference 3.
  Tap(scene_->Find("Canvas/panelGame/bottomBar/hintButton"));
  EXPECT_EQ(store().GetInt("Coins"), 49);
  EXPECT_TRUE(game().magnifierGlass->Object().ActiveSelf());
  EXPECT_EQ(game().currentDiff, 3);

  // Zoom in, pan with one finger, zoom out.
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

  FindAll(3);
  EXPECT_EQ(store().GetInt("qx_dravens0"), 31);
  EXPECT_TRUE(game().panelHint->ActiveSelf());

  // On to level 2; the program ends in the middle of it.
  Tap(scene_->Find("Canvas/panelHint/papyrus/nextLevel"));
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
    Tap(scene_->Find("Canvas/panelHint/papyrus/nextLevel"));
    WaitForLoad();
  }
  EXPECT_EQ(store().GetInt("ACHI"), 1);
}

}  // namespace
}  // namespace glimmer
