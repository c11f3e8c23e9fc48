/*
 * Plays levels through the GameManager's own methods and checks both what the scene shows and what
 * the store holds afterwards: finds and wrong taps, hints, awards, pictures, tap targets, zoom,
 * sound and damaged counters. A typical test calls StartLevel, acts with calls such as DiffFound
 * or NotDifference, lets time pass with Frames, then reads the result. GameManager::currentLevel
 * is static and NextLevel sets up the level it names, so calling NextLevel again without changing
 * it reloads the same level. Finds are stored as a five-bit mask per level, with difference k at
 * bit k - 1. Stored values have to be written before the call that reads them.
 */
#include <gtest/gtest.h>

#include "app/script_player.h"
#include "game/game_manager.h"
#include "platform/anim/particle_system.h"
#include "game/pinch_zoom.h"
#include "game/stored_counters.h"
#include "game_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/device/device_profile.h"
#include "platform/device/screen.h"
#include "platform/graphics/picture.h"
#include "platform/ui/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/picture_element.h"
#include "platform/ui/text_label.h"

namespace glimmer {
namespace {

class GameplayTest : public GameFixture {
 protected:
  // Starts the game and loads level 1 the way the loading mask does.
  void StartLevel(int level = 1) {
    // The order matters: the game must exist before its welcome screen can be hidden, and
    // currentLevel must be set before NextLevel, which takes the level to load from it.
    StartGame();
    game().welcomeScreen->SetActive(false);
    GameManager::currentLevel = level;
    game().NextLevel();
  }
  // Time moves on only through these ticks, so waits are exact: at the default step 60 frames are
  // one second.
  void Frames(int count, double seconds = 1.0 / 60) {
    for (int i = 0; i < count; ++i) scene().Tick(seconds);
  }
  bool StarShown(Image* star) { return star->Object().ActiveSelf(); }
  // Mask keys count levels from zero, so level 1 is read from qx_dravens0. The error count's key
  // uses the level number itself, as in ErrorCountqx_dravens1.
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
  // Both pictures take the same taps, so a difference's two targets must sit at the same place
  // within their own pictures.
  EXPECT_EQ(game().orgButtonRectTransform[0]->localPosition, game().diffButtonRectTransform[0]->localPosition);
}

TEST_F(GameplayTest, ThreeWrongTapsCostTheStarsThenLockInputForOneSecond) {
  StartLevel();
  // Stars go from the third down to the first, one for each wrong tap, and the running count is
  // stored as it grows.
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
  // 55 frames are about 0.92 s, just short of the penalty's second; the next 10 bring it to about
  // 1.08 s, just past it. The lock is thus pinned from both sides without depending on the exact
  // frame.
  Frames(55);
  EXPECT_FALSE(game().ready);
  Frames(10);
  EXPECT_TRUE(game().ready);
  EXPECT_TRUE(StarShown(game().star1) && StarShown(game().star2) && StarShown(game().star3));
  // The penalty ends with a clean slate: the stored count returns to 0 along with the three stars,
  // so reopening the level does not bring the old errors back.
  EXPECT_EQ(store().GetInt("ErrorCountqx_dravens1"), 0);
}

TEST_F(GameplayTest, TwoWrongTapsSurviveLeavingAndComingBack) {
  StartLevel();
  game().NotDifference();
  game().NotDifference();
  game().ShowMenu();
  // currentLevel is still 1, so this reopens the same level, and the stars have to be rebuilt from
  // the stored count of 2. One star is left, and a single further wrong tap reaches the limit of
  // three.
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
  // Difference 3 sets bit 2, which is 4. Adding 1, 2, 8 and 16 for the other four gives 31, the
  // value of a complete level.
  EXPECT_EQ(StoredMask(1), 4);
  EXPECT_EQ(game().currentLevelText->text, "1/5");
  EXPECT_TRUE(game().circleMask[2]->ActiveSelf());
  EXPECT_TRUE(game().circleMaskUpper[2]->ActiveSelf());
  EXPECT_FALSE(game().diffButton[2]->ActiveSelf());
  for (int k : {1, 2, 4, 5}) game().DiffFound(k);
  EXPECT_EQ(StoredMask(1), 31);
  EXPECT_EQ(game().currentLevelText->text, "5/5");
  // Frames run with the fifth sparkle still alive: the per-frame check keeps the panel closed.
  Frames(5);
  // Without a living sparkle a closed panel would prove nothing about waiting, so the test stops
  // here if it has already ended.
  ASSERT_TRUE(game().psDiff && game().psDiff->IsAlive(true));
  EXPECT_FALSE(game().panelHint->ActiveSelf()) << "the panel waits for the sparkle";
  // Counts the five frames already run. The cap of 240, four seconds in all, ends the loop if the
  // panel does not open, and the expectation after it then fails.
  int framesToOpen = 5;
  while (!game().panelHint->ActiveSelf() && framesToOpen < 240) {
    Frames(1);
    ++framesToOpen;
  }
  EXPECT_TRUE(game().panelHint->ActiveSelf());
  EXPECT_FALSE(game().psDiff->IsAlive(true)) << "it opened once the sparkle had died away";
  EXPECT_FALSE(game().ready);
  EXPECT_EQ(store().GetInt("qx_dravens1NEW"), 1);
  EXPECT_EQ(store().GetInt("qx_dravensS"), 1);
  // A wrong tap on a complete level counts nothing.
  game().ready = true;
  // Completing the level cleared ready, which alone would block the tap. With ready set by hand,
  // the full mask is the one thing left to make the tap count for nothing.
  game().NotDifference();
  EXPECT_EQ(game().errorCount, 0);
}

TEST_F(GameplayTest, AnAlreadyCompleteLevelOpensItsPanelAtOnce) {
  // The full mask is in place before the level loads, so no sparkle plays and the panel has
  // nothing to wait for: it is open without a single frame being run.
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
    // Mask 5 is 1 + 4, bits 0 and 2, so indices 0 and 2 are found. Their markers show and their
    // targets are off, which keeps a found difference from being tapped again.
    const bool found = k == 0 || k == 2;
    EXPECT_EQ(game().circle[k]->ActiveSelf(), found) << k;
    EXPECT_EQ(game().circleUpper[k]->ActiveSelf(), found) << k;
    EXPECT_EQ(game().diffButton[k]->ActiveSelf(), !found) << k;
  }
  EXPECT_EQ(game().currentLevelText->text, "2/5");
}

TEST_F(GameplayTest, NextAndBackWrapAroundAndStoreTheLevelAtOnce) {
  StartLevel();
  // 200 is the last level, so going on leads to 1 and going back from 1 leads to 200. No frame
  // runs before the store is read, hence the new level must be stored within the call itself.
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
  // With differences 1 and 2 found the mask is 3, and its lowest clear bit is bit 2, so the hint
  // has to choose difference 3.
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
  // While the hint is up, the mask stays 3 until the hinted difference is tapped. That tap adds 4,
  // giving 7, and puts the magnifier away.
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
  // Positions are fractions of the picture's size, one case in each of three corners plus the
  // exact centre, which leaves the glass unturned. The angle is compared as it was set, so -35 is
  // expected rather than 325.
  for (const Case& c : {Case{0.1f, 0.1f, 125}, Case{0.9f, 0.1f, -35}, Case{0.1f, 0.9f, 90}, Case{0.5f, 0.5f, 0}}) {
    game().magnifierGlass->Object().Transform().localPosition = {c.x * size.x, c.y * size.y, 0};
    game().SetMagnifierImage();
    EXPECT_FLOAT_EQ(game().magnifierGlass->Object().Transform().localEulerAngles.z, c.angle) << c.x << "," << c.y;
  }
}

TEST_F(GameplayTest, TheTenthCompletedLevelPaysTenCoinsOnceInTheSameFlush) {
  StartLevel();
  // Fills the masks of levels 11 to 19. With the other package's total at 0 these make nine, so
  // completing level 1 is the tenth and reaches the first award.
  for (int i = 0; i < 9; ++i) store().SetInt("qx_dravens" + std::to_string(i + 10), 31);
  store().SetInt("qx_bexonsS", 0);
  store().Save();
  const int before = game().coins;
  game().DiffFound(1);
  for (int k = 2; k <= 5; ++k) game().DiffFound(k);
  // Two seconds let the last sparkle die away so that the completion is handled, yet stay under
  // the pop-up's three seconds, so it can still be seen open below.
  Frames(120);
  EXPECT_EQ(game().coins, before + 10);
  EXPECT_EQ(store().GetInt("AWARD1"), 1);
  EXPECT_EQ(store().GetInt("ACHI"), 1);
  EXPECT_EQ(game().achiAwardText->text, "+10");
  EXPECT_TRUE(game().achiAward->ActiveSelf());
  // Stored with the award's key: a restart now keeps the coins.
  RestartGame();
  EXPECT_EQ(game().coins, before + 10);
  // The total is still ten here, but AWARD1 is now stored, and that key is what stops a second
  // payment.
  game().CalculateSolvedLevels();
  EXPECT_EQ(game().coins, before + 10) << "paid once";
  // The popup closes itself after three seconds.
}

TEST_F(GameplayTest, TheAwardPopupClosesItselfAfterThreeSeconds) {
  for (int effects : {1, 0}) {
    SCOPED_TRACE(effects);
    StartLevel();
    GameManager::SFX_ON = effects;
    // The first pass stores AWARD1. Left in place, it would count the award as paid, and the
    // second pass would have no pop-up to time.
    store().DeleteKey("AWARD1");
    game().SetAchievementType(12);
    ASSERT_TRUE(game().achiAward->ActiveSelf());
    AudioSource* sound = game().achiAward->GetComponentInChildren<AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->IsPlaying(), effects == 1 && sound->clip != nullptr);
    // 170 frames are about 2.83 s and 20 more make about 3.17 s, so the closing has to fall
    // between the two, with effects on or off.
    Frames(170);
    EXPECT_TRUE(game().achiAward->ActiveSelf());
    Frames(20);
    EXPECT_FALSE(game().achiAward->ActiveSelf());
  }
}

// Every band's first and last count: its key, its coins and the pop-up's text, paid once.
TEST_F(GameplayTest, EachAwardTierPaysItsOwnCoinsOnce) {
  struct Band {
    int tier, from, last, coins;
  };
  // The bands join without gaps: each starts one above the last count of the band before, as 29 is
  // followed by 30. Testing both ends catches a limit that is off by one.
  const Band bands[] = {{1, 10, 29, 10},      {2, 30, 69, 20},       {3, 70, 139, 40},     {4, 140, 239, 70},
                        {5, 240, 439, 100},   {6, 440, 839, 200},    {7, 840, 1439, 400},  {8, 1440, 2239, 600},
                        {9, 2240, 3239, 800}, {10, 3240, 4000, 1000}};
  StartLevel();
  for (const Band& band : bands) {
    for (const int count : {band.from, band.last}) {
      SCOPED_TRACE(count);
      // Clears the paid marks of the previous count. Otherwise the band's second count would pay
      // nothing, because its first one has just stored the same key.
      for (int t = 1; t <= 10; ++t) store().DeleteKey("AWARD" + std::to_string(t));
      // Starting from 5 rather than 0 tells adding from overwriting: tier 1 must give 15, not 10.
      game().coins = 5;
      game().SetAchievementType(count);
      EXPECT_EQ(game().coins, 5 + band.coins);
      EXPECT_EQ(game().achiAwardText->text, std::string("+").append(std::to_string(band.coins)));
      EXPECT_EQ(store().GetInt("AWARD" + std::to_string(band.tier)), 1);
      EXPECT_EQ(store().GetInt("ACHI"), band.tier);
      game().SetAchievementType(count);
      EXPECT_EQ(game().coins, 5 + band.coins) << "paid once";
    }
  }
  game().coins = 5;
  game().SetAchievementType(9);
  EXPECT_EQ(game().coins, 5) << "below ten, nothing";
  // The loop left ACHI at 10, so reading 0 shows that a count below the first band resets the tier
  // as well as paying nothing.
  EXPECT_EQ(store().GetInt("ACHI"), 0);
}

// The last unsolved level of a package opens the book instead of the completion panel, once.
TEST_F(GameplayTest, SolvingTheWholePackageOpensTheBookAndMarksItSolved) {
  StartLevel();
  // Starts at index 1, which is level 2, so level 1 is the one level left to solve and its fifth
  // find completes the package.
  for (int i = 1; i < GameManager::LEVELS_COUNT; ++i) store().SetInt("qx_dravens" + std::to_string(i), 31);
  store().Save();
  for (int k = 1; k <= 5; ++k) game().DiffFound(k);
  Frames(120);
  EXPECT_EQ(store().GetInt("Packageqx_dravensSolved"), 1);
  EXPECT_TRUE(game().panelSettings->ActiveSelf()) << "the book";
  EXPECT_FALSE(game().panelGame->ActiveSelf());
  EXPECT_FALSE(game().panelHint->ActiveInHierarchy());
  // Once solved, a complete level shows its completion panel again.
  game().panelSettings->SetActive(false);
  // This reloads level 1 with its full mask. Packageqx_dravensSolved is now 1, so the book stays
  // closed and the usual panel comes up.
  game().NextLevel();
  EXPECT_TRUE(game().panelHint->ActiveSelf());
  EXPECT_TRUE(game().panelGame->ActiveSelf());
}

// The upper-markers switch hides and shows the markers on the original picture only; every level
// starts with it on.
TEST_F(GameplayTest, TheUpperMarkersSwitchHidesOnlyTheOriginalPicturesMarkers) {
  StartLevel();
  game().DiffFound(2);
  Frames(60);
  game().NextLevel();  // the level again: difference 2 is marked on both pictures
  Image* upper = game().circleUpper[1]->GetComponentInChildren<Image>();
  ASSERT_NE(upper, nullptr);
  ASSERT_TRUE(game().circleUpper[1]->ActiveInHierarchy());
  EXPECT_EQ(upper->color.a, 1.0f);
  game().OnOffUpCircles();
  EXPECT_EQ(game().upCirclesOnOff, 0);
  // Hiding works on the image, by clearing its alpha and its sprite; switching on again restores
  // the alpha to 1.
  EXPECT_EQ(upper->color.a, 0.0f);
  EXPECT_FALSE(upper->sprite);
  EXPECT_TRUE(game().circle[1]->ActiveInHierarchy()) << "the changed picture keeps its marker";
  game().OnOffUpCircles();
  EXPECT_EQ(game().upCirclesOnOff, 1);
  EXPECT_EQ(upper->color.a, 1.0f);
  // Leaves the switch off on purpose, so that the value 1 after the reload can only come from the
  // level's start.
  game().OnOffUpCircles();
  game().NextLevel();
  EXPECT_EQ(game().upCirclesOnOff, 1) << "a level starts with the markers on";
  EXPECT_EQ(upper->color.a, 1.0f);
}

// Level 3's picture is made here with every row's colour telling the row (bottom-up) of the
// 496 x 912 level picture it came from, so a block cut from other rows shows.
TEST_F(GameplayTest, ThePicturesComeFromTheirOwnRowsOfTheDoublePicture) {
  Picture coded(496, 912, PixelFormat::RGB24);
  for (int y = 0; y < 912; ++y) {
    // Red holds the row's low eight bits and green the rest: row 700 becomes (188, 2), and rowOf
    // gets back 188 + 2 * 256 = 700. One byte alone could not tell 912 rows apart.
    for (int x = 0; x < 496; ++x) coded.SetPixel(x, y, {static_cast<std::uint8_t>(y & 255), static_cast<std::uint8_t>(y >> 8), 7, 255});
  }
  ASSERT_TRUE(coded.SavePngFile(dataDir() / "resources" / "3.png"));
  StartLevel(3);
  ASSERT_TRUE(game().imageOriginal->texture && game().imageDifference->texture);
  const Picture& original = *game().imageOriginal->texture;
  const Picture& changed = *game().imageDifference->texture;
  const auto rowOf = [](Color32 c) { return c.r + 256 * c.g; };
  // Row t from the top of the 480 x 800 double picture is row 112 + 799 - t of the level picture.
  const auto levelRow = [](int doubleRowFromTop) { return 112 + 799 - doubleRowFromTop; };
  // The original picture is rows 25 to 374 of the double picture.
  for (int r : {0, 120, 349}) EXPECT_EQ(rowOf(original.GetPixel(240, 349 - r)), levelRow(25 + r)) << r;
  // The changed picture is the original with each difference's rectangle taken 350 rows lower;
  // the fixture's difference k is (10 + 90k, 40 + 60k, 40, 30), counted from the double picture's top.
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    // Takes the middle of the rectangle, well away from its edges. For k = 0 that is column 30,
    // row 55: the changed picture must show level row 911 - 405 = 506 and the original 911 - 55 =
    // 856.
    const int x = 10 + 90 * k + 20;
    const int rowFromTop = 40 + 60 * k + 15;
    EXPECT_EQ(rowOf(changed.GetPixel(x, 349 - (rowFromTop - 25))), levelRow(rowFromTop + 350));
    EXPECT_EQ(rowOf(original.GetPixel(x, 349 - (rowFromTop - 25))), levelRow(rowFromTop));
    // Beside the rectangles the changed picture is the original.
    EXPECT_EQ(rowOf(changed.GetPixel(475, 349 - (rowFromTop - 25))), levelRow(rowFromTop));
  }
}

// Each tap target lies where its difference is drawn, on screens whose safe area starts above the
// bottom edge too.
TEST_F(GameplayTest, TapTargetsCoverTheirDifferencesOnEveryScreen) {
  for (const char* device : {"phone", "notch", "tablet"}) {
    SCOPED_TRACE(device);
    // The screen is set before the level starts, so the layout under test is built for that
    // device.
    Screen::Apply(*DeviceProfile::Find(device));
    StartLevel();
    const Rect band = game().diffCamera->PixelRect();
    for (int k = 0; k < 5; ++k) {
      std::string why;
      const auto target = ScriptPlayer::ScreenPointOf(*game().diffButton[k], {0.5f, 0.5f}, why);
      ASSERT_TRUE(target) << why;
      const float centreX = 10 + 90 * k + 20;
      const float rowFromTop = 40 + 60 * k + 15 - 25;
      // For k = 0 the centre is column 30 and row 30 of the cropped picture, so it is drawn 30/480
      // across the band and 320/350 of the way up. Screen rows grow upwards, hence the 350 minus
      // the row.
      const Vector2 drawn{band.x + band.width * centreX / 480.0f, band.y + band.height * (350 - rowFromTop) / 350.0f};
      EXPECT_NEAR(target->x, drawn.x, 2.0f) << k;
      EXPECT_NEAR(target->y, drawn.y, 2.0f) << k;
    }
  }
  Screen::Reset();
}

TEST_F(GameplayTest, CompletedLevelsOfOtherPackagesCount) {
  StartLevel();
  // The other package counts through its stored total of 6, the active one through its masks, here
  // levels 51 to 54. Together they make 10, the lowest count that pays.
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
    // Closed before each case, so that an open box can only be the answer of this NextLevel. The
    // second 10 shows that a milestone already offered is not offered again.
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
  // The same call toggles: from the enlarged 1.5 it goes back to the normal size.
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
  // The position is kept in musicTime while the music's object is inactive, and turning the music
  // on again seeks to it. Argument 1 switches the music and 2 the effects.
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
  // Two totals at INT_MAX would overflow as soon as they were added, so each has to be limited
  // before the sum.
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
  // INT_MAX is read back as 2, one short of the penalty, so the next wrong tap gives exactly 3 and
  // locks the pictures instead of wrapping to a negative count.
  EXPECT_EQ(game().errorCount, 2);
  game().NotDifference();
  EXPECT_EQ(game().errorCount, 3);
  EXPECT_FALSE(game().ready) << "the third error did not block the pictures";
}

}  // namespace
}  // namespace glimmer
