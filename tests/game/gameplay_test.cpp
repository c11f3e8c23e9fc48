#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "game/pinch_zoom.h"
#include "game/stored_counters.h"
#include "game_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/device/screen.h"
#include "platform/ui/image.h"
#include "platform/ui/picture_element.h"
#include "platform/ui/text_label.h"

namespace glimmer {
namespace {

class GameplayTest : public GameFixture {
 protected:
  // Starts the game and loads level 1 the way the loading mask does.
  void StartLevel(int level = 1) {
    StartGame();
    game().welcomeScreen->SetActive(false);
    GameManager::currentLevel = level;
    game().NextLevel();
  }
  void Frames(int count, double seconds = 1.0 / 60) {
    for (int i = 0; i < count; ++i) scene().Tick(seconds);
  }
  bool StarShown(Image* star) { return star->Object().ActiveSelf(); }
  int StoredMask(int level) { return store().GetInt("qx_dravens" + std::to_string(level - 1)); }
};

TEST_F(GameplayTest, ALoadedLevelShowsTenTargetsAndNoMarkers) {
  StartLevel();
  EXPECT_TRUE(game().ready);
  EXPECT_TRUE(game().panelGame->ActiveSelf());
  EXPECT_FALSE(game().panelMain->ActiveSelf());
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(game().orgButton[k]->ActiveSelf());
    EXPECT_TRUE(game().diffButton[k]->ActiveSelf());
    EXPECT_FALSE(game().circle[k]->ActiveSelf());
    EXPECT_FALSE(game().circleUpper[k]->ActiveSelf());
  }
  EXPECT_EQ(game().currentLevelText->text, "0/5");
  EXPECT_EQ(game().levelText->text, "1");
  // Difference 1 of the fixture is (10, 40, 40, 30): its target is the rectangle scaled.
  EXPECT_FLOAT_EQ(game().diffButtonRectTransform[0]->sizeDelta.x, game().widthRatio * 40);
  EXPECT_FLOAT_EQ(game().diffButtonRectTransform[0]->sizeDelta.y, game().heightRatio * 30);
  EXPECT_EQ(game().orgButtonRectTransform[0]->localPosition, game().diffButtonRectTransform[0]->localPosition);
}

TEST_F(GameplayTest, ThreeWrongTapsCostTheStarsThenLockInputForOneSecond) {
  StartLevel();
  game().NotDifference();
  EXPECT_FALSE(StarShown(game().star3));
  EXPECT_TRUE(StarShown(game().star2));
  game().NotDifference();
  EXPECT_FALSE(StarShown(game().star2));
  EXPECT_EQ(store().GetInt("ErrorCountqx_dravens1"), 2);
  game().NotDifference();
  EXPECT_FALSE(StarShown(game().star1));
  EXPECT_FALSE(game().ready);
  game().DiffFound(1);  // ignored while locked
  EXPECT_EQ(StoredMask(1), 0);
  Frames(55);
  EXPECT_FALSE(game().ready);
  Frames(10);
  EXPECT_TRUE(game().ready);
  EXPECT_TRUE(StarShown(game().star1) && StarShown(game().star2) && StarShown(game().star3));
  EXPECT_EQ(store().GetInt("ErrorCountqx_dravens1"), 0);
}

TEST_F(GameplayTest, TwoWrongTapsSurviveLeavingAndComingBack) {
  StartLevel();
  game().NotDifference();
  game().NotDifference();
  game().ShowMenu();
  game().NextLevel();
  EXPECT_TRUE(StarShown(game().star1));
  EXPECT_FALSE(StarShown(game().star2));
  EXPECT_FALSE(StarShown(game().star3));
  game().NotDifference();
  EXPECT_FALSE(game().ready) << "the third wrong tap starts the penalty";
}

TEST_F(GameplayTest, FindingAllFiveStoresTheMaskAndOpensTheCompletionPanelAfterTheSparkle) {
  StartLevel();
  game().DiffFound(3);
  EXPECT_EQ(StoredMask(1), 4);
  EXPECT_EQ(game().currentLevelText->text, "1/5");
  EXPECT_TRUE(game().circleMask[2]->ActiveSelf());
  EXPECT_TRUE(game().circleMaskUpper[2]->ActiveSelf());
  EXPECT_FALSE(game().diffButton[2]->ActiveSelf());
  for (int k : {1, 2, 4, 5}) game().DiffFound(k);
  EXPECT_EQ(StoredMask(1), 31);
  EXPECT_EQ(game().currentLevelText->text, "5/5");
  EXPECT_FALSE(game().panelHint->ActiveSelf()) << "the panel waits for the sparkle";
  Frames(120);
  EXPECT_TRUE(game().panelHint->ActiveSelf());
  EXPECT_FALSE(game().ready);
  EXPECT_EQ(store().GetInt("qx_dravens1NEW"), 1);
  EXPECT_EQ(store().GetInt("qx_dravensS"), 1);
  // A wrong tap on a complete level counts nothing.
  game().ready = true;
  game().NotDifference();
  EXPECT_EQ(game().errorCount, 0);
}

TEST_F(GameplayTest, AnAlreadyCompleteLevelOpensItsPanelAtOnce) {
  store().SetInt("qx_dravens0", 31);
  store().Save();
  StartLevel();
  EXPECT_TRUE(game().panelHint->ActiveSelf());
  EXPECT_EQ(game().currentLevelText->text, "5/5");
}

TEST_F(GameplayTest, MaskFiveShowsTheMarkersOfDifferencesOneAndThree) {
  store().SetInt("qx_dravens0", 5);
  store().Save();
  StartLevel();
  for (int k = 0; k < 5; ++k) {
    const bool found = k == 0 || k == 2;
    EXPECT_EQ(game().circle[k]->ActiveSelf(), found) << k;
    EXPECT_EQ(game().circleUpper[k]->ActiveSelf(), found) << k;
    EXPECT_EQ(game().diffButton[k]->ActiveSelf(), !found) << k;
  }
  EXPECT_EQ(game().currentLevelText->text, "2/5");
}

TEST_F(GameplayTest, NextAndBackWrapAroundAndStoreTheLevelAtOnce) {
  StartLevel();
  GameManager::currentLevel = 200;
  game().Next();
  EXPECT_EQ(GameManager::currentLevel, 1);
  EXPECT_EQ(store().GetInt("qx_dravensCurrentLevel"), 1);
  game().Back();
  EXPECT_EQ(GameManager::currentLevel, 200);
  EXPECT_EQ(store().GetInt("qx_dravensCurrentLevel"), 200);
}

TEST_F(GameplayTest, TheMagnifierPointsAtTheLowestUnfoundDifference) {
  StartLevel();
  game().coins = 2;
  game().DiffFound(1);
  game().DiffFound(2);
  game().Help();
  EXPECT_EQ(game().currentDiff, 3);
  EXPECT_EQ(game().coins, 1);
  EXPECT_EQ(store().GetInt("Coins"), 1);
  EXPECT_EQ(game().helpCountText->text, "1");
  EXPECT_EQ(game().coinsStart->text, "1");
  EXPECT_TRUE(game().magnifierGlass->Object().ActiveSelf());
  game().Help();  // a second press places nothing and spends nothing
  EXPECT_EQ(game().coins, 1);
  game().DiffFound(4);  // not the hinted one: ignored, and no wrong tap
  EXPECT_EQ(StoredMask(1), 3);
  game().NotDifference();
  EXPECT_EQ(game().errorCount, 0);
  game().DiffFound(3);
  EXPECT_EQ(StoredMask(1), 7);
  EXPECT_FALSE(game().magnifierGlass->Object().ActiveSelf());
}

TEST_F(GameplayTest, TheMagnifierTurnsByQuarterOfThePicture) {
  StartLevel();
  const Vector2 size = game().diffImage->Object().Transform().Size();
  struct Case {
    float x, y, angle;
  };
  for (const Case& c : {Case{0.1f, 0.1f, 125}, Case{0.9f, 0.1f, -35}, Case{0.1f, 0.9f, 90}, Case{0.5f, 0.5f, 0}}) {
    game().magnifierGlass->Object().Transform().localPosition = {c.x * size.x, c.y * size.y, 0};
    game().SetMagnifierImage();
    EXPECT_FLOAT_EQ(game().magnifierGlass->Object().Transform().localEulerAngles.z, c.angle) << c.x << "," << c.y;
  }
}

TEST_F(GameplayTest, TheTenthCompletedLevelPaysTenCoinsOnceInTheSameFlush) {
  StartLevel();
  for (int i = 0; i < 9; ++i) store().SetInt("qx_dravens" + std::to_string(i + 10), 31);
  store().SetInt("qx_bexonsS", 0);
  store().Save();
  const int before = game().coins;
  game().DiffFound(1);
  for (int k = 2; k <= 5; ++k) game().DiffFound(k);
  Frames(120);
  EXPECT_EQ(game().coins, before + 10);
  EXPECT_EQ(store().GetInt("AWARD1"), 1);
  EXPECT_EQ(store().GetInt("ACHI"), 1);
  EXPECT_EQ(game().achiAwardText->text, "+10");
  EXPECT_TRUE(game().achiAward->ActiveSelf());
  // Stored with the award's key: a restart now keeps the coins.
  RestartGame();
  EXPECT_EQ(game().coins, before + 10);
  game().CalculateSolvedLevels();
  EXPECT_EQ(game().coins, before + 10) << "paid once";
  // The popup closes itself after three seconds.
}

TEST_F(GameplayTest, TheAwardPopupClosesItselfAfterThreeSeconds) {
  for (int effects : {1, 0}) {
    SCOPED_TRACE(effects);
    StartLevel();
    GameManager::SFX_ON = effects;
    store().DeleteKey("AWARD1");
    game().SetAchievementType(12);
    ASSERT_TRUE(game().achiAward->ActiveSelf());
    AudioSource* sound = game().achiAward->GetComponentInChildren<AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->IsPlaying(), effects == 1 && sound->clip != nullptr);
    Frames(170);
    EXPECT_TRUE(game().achiAward->ActiveSelf());
    Frames(20);
    EXPECT_FALSE(game().achiAward->ActiveSelf());
  }
}

TEST_F(GameplayTest, CompletedLevelsOfOtherPackagesCount) {
  StartLevel();
  store().SetInt("qx_bexonsS", 6);
  for (int i = 0; i < 4; ++i) store().SetInt("qx_dravens" + std::to_string(i + 50), 31);
  game().CalculateSolvedLevels();
  EXPECT_EQ(game().totalSolvedImages, 10);
  EXPECT_EQ(store().GetInt("AWARD1"), 1);
}

TEST_F(GameplayTest, TheRatePromptComesAtTenThirtySixtyOnce) {
  StartLevel();
  struct Case {
    int solved;
    bool offered;
  };
  for (const Case& c : {Case{10, true}, Case{10, false}, Case{20, false}, Case{30, true}, Case{60, true}}) {
    game().panelRateBox->SetActive(false);
    game().totalSolvedImages = c.solved;
    game().NextLevel();
    EXPECT_EQ(game().panelRateBox->ActiveSelf(), c.offered) << c.solved;
  }
}

TEST_F(GameplayTest, ZoomLimitsOnA1080By2160Screen) {
  Screen::SetSize(1080, 2160, {0, 0, 1080, 2160});
  StartLevel();
  Frames(1);
  PinchZoom* zoom = game().GetPinchZoom();
  ASSERT_NE(zoom, nullptr);
  zoom->Zoom();
  EXPECT_FLOAT_EQ(zoom->maxW, 229.5f);
  EXPECT_NEAR(zoom->maxH, 226.8f, 1e-3);
  EXPECT_FLOAT_EQ(zoom->differenceRectTransform->localScale.x, 1.5f);
  EXPECT_TRUE(zoom->cursor->ActiveSelf()) << "the first zoom shows the panning hint";
  EXPECT_EQ(store().GetInt("CursorShown"), 1);
  zoom->Zoom();
  EXPECT_FLOAT_EQ(zoom->differenceRectTransform->localScale.x, 1.0f);
  Screen::Reset();
}

TEST_F(GameplayTest, MusicOffThenOnResumesWhereItStopped) {
  StartGame();
  AudioSource& music = *game().backgroundMusic;
  music.SetTime(12.5);
  game().SoundOnOff(1);
  EXPECT_EQ(GameManager::SOUND_ON, 0);
  EXPECT_FALSE(music.Object().ActiveSelf());
  EXPECT_NEAR(game().musicTime, 12.5f, 0.05f);
  game().SoundOnOff(1);
  EXPECT_EQ(GameManager::SOUND_ON, 1);
  EXPECT_NEAR(music.Time(), 12.5, 0.05);
  game().SoundOnOff(2);
  EXPECT_EQ(GameManager::SFX_ON, 0);
  EXPECT_FALSE(game().sfxAudio->Object().ActiveSelf());
  EXPECT_EQ(store().GetInt("SFXState"), 0);
}

// Counters from a damaged or edited store: clamped when read, and awards never wrap them round.
TEST_F(GameplayTest, StoredCountersNearTheIntegerLimitsNeverOverflow) {
  StartLevel();
  store().SetInt("Coins", INT_MAX - 5);
  store().SetInt("qx_bexonsS", INT_MAX);
  store().SetInt("qx_corvilsS", INT_MAX);
  store().SetInt("ErrorCountqx_dravens1", INT_MAX);
  store().Save();
  RestartGame();
  EXPECT_EQ(game().coins, StoredCounters::kMaxCoins);

  game().CalculateSolvedLevels();
  EXPECT_GE(game().totalSolvedImages, 0);
  EXPECT_LE(game().totalSolvedImages, 4 * GameManager::LEVELS_COUNT);
  EXPECT_EQ(game().coins, StoredCounters::kMaxCoins) << "an award's coins wrapped the count round";
  EXPECT_EQ(store().GetInt("Coins"), StoredCounters::kMaxCoins);

  store().SetInt("Coins", INT_MIN);
  store().Save();
  RestartGame();
  EXPECT_EQ(game().coins, 0);

  // A stored error count past the penalty: the next wrong tap is the third and starts over.
  StartLevel();
  EXPECT_EQ(game().errorCount, 2);
  game().NotDifference();
  EXPECT_EQ(game().errorCount, 3);
  EXPECT_FALSE(game().ready) << "the third error did not block the pictures";
}

}  // namespace
}  // namespace glimmer
