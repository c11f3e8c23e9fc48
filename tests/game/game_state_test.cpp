/*
 * Starts the real game on prepared stores and checks what it reads, shows and writes back. Most
 * tests follow one path: put values in the store or in the game's fields and statics, start or
 * restart, then compare the statics, the labels and the stored keys. Values meant for a start must
 * be in place before StartGame, since they are read during it. The rest cover starting over,
 * pausing, the start picture and the deep link subscription.
 */
#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "game_fixture.h"
#include "platform/ui/picture_element.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/text_label.h"

namespace glimmer {
namespace {

class GameStateTest : public GameFixture {};

std::vector<std::string> CoinLabels(const GameManager& g) {
  std::vector<std::string> texts;
  for (const TextLabel* label : {g.coinsStart, g.coinsInfo, g.coinsShop, g.coinsGame, g.coinsLevels, g.coinsFlags}) {
    texts.push_back(label ? label->text : "<none>");
  }
  return texts;
}

TEST_F(GameStateTest, FirstStartOnACleanStore) {
  // Replaces the English set by the fixture, and must come before the start, which picks the
  // language; German is language 6.
  DeviceLanguage::Override(SystemLanguage::German);
  StartGame();
  EXPECT_TRUE(game().welcomeScreen->ActiveSelf());
  EXPECT_EQ(PanelMessages::TYPE, 0);
  EXPECT_EQ(game().coins, 50);
  EXPECT_EQ(CoinLabels(game()), std::vector<std::string>(6, "50"));
  EXPECT_EQ(game().helpCountText->text, "50");
  EXPECT_EQ(GameManager::currentLevel, 1);
  EXPECT_EQ(GameManager::SOUND_ON, 1);
  EXPECT_EQ(GameManager::SFX_ON, 1);
  EXPECT_EQ(Localization::selectedLanguage, 6);
  // The first start writes its defaults to the store at once, so the next start is no longer a
  // first run.
  EXPECT_EQ(store().GetInt("FirstRun"), 1);
  EXPECT_EQ(store().GetInt("Coins"), 50);
  EXPECT_EQ(store().GetInt("AdMobReward"), 5);
  EXPECT_EQ(store().GetInt("SelectedLanguage"), 6);
  EXPECT_EQ(store().GetInt("ACTIVE_PACKAGE"), 0);
  EXPECT_EQ(GameManager::LevelSolvedCountForPackage, "qx_dravens");
  EXPECT_EQ(GameManager::data.size(), 16u) << "15 lines and the empty piece after the last carriage return";
  ASSERT_TRUE(game().startImage->texture);
}

TEST_F(GameStateTest, SoundSwitchesAreReadOnlyAfterTheFirstRun) {
  store().SetInt("FirstRun", 1);
  store().SetInt("Coins", 12);
  store().Save();
  StartGame();
  EXPECT_EQ(GameManager::SOUND_ON, 0) << "FirstRun 1 without SoundState: music off";
  EXPECT_EQ(GameManager::SFX_ON, 0);
  // The welcome screen also depends on FirstRun, so a store that has it goes straight past.
  EXPECT_FALSE(game().welcomeScreen->ActiveSelf());
  EXPECT_EQ(game().coins, 12);
  EXPECT_FALSE(game().backgroundMusic->Object().ActiveSelf());

  // Clearing the store removes FirstRun too, so the switches written next are all it holds.
  store().DeleteAll();
  store().SetInt("SoundState", 0);
  store().SetInt("SFXState", 0);
  // Saved because RestartGame closes the store and opens it again from the folder.
  store().Save();
  RestartGame();
  EXPECT_EQ(GameManager::SOUND_ON, 1) << "without FirstRun the stored switches are ignored";
  EXPECT_EQ(GameManager::SFX_ON, 1);
  EXPECT_TRUE(game().welcomeScreen->ActiveSelf());
}

TEST_F(GameStateTest, ACurrentLevelOfZeroOrBelowIsLevelOne) {
  // Zero and a negative number are both tried, then 2 below shows that a valid level is left
  // alone.
  for (int stored : {0, -5}) {
    SCOPED_TRACE(stored);
    store().SetInt("FirstRun", 1);
    store().SetInt("qx_dravensCurrentLevel", stored);
    store().Save();
    RestartGame();
    EXPECT_EQ(GameManager::currentLevel, 1);
  }
  store().SetInt("qx_dravensCurrentLevel", 2);
  store().Save();
  RestartGame();
  EXPECT_EQ(GameManager::currentLevel, 2);
}

TEST_F(GameStateTest, APauseDisablesDeepLinksForTheRestOfTheRun) {
  StartGame();
  EXPECT_TRUE(GameManager::CAN_DEEP_LINK);
  scene().SetAppPaused(true);
  EXPECT_FALSE(GameManager::CAN_DEEP_LINK);
  scene().SetAppPaused(false);
  // Neither the resume nor a further frame turns the links on again.
  scene().Tick(1.0 / 60);
  EXPECT_FALSE(GameManager::CAN_DEEP_LINK);
}

// Fills the store with progress, awards and settings, starts over, and checks both what stays and
// what goes.
TEST_F(GameStateTest, StartOverKeepsCoinsSwitchesAndLanguageOnly) {
  StartGame();
  store().SetInt("qx_dravens0", 31);
  store().SetInt("ErrorCountqx_dravens1", 2);
  store().SetInt("AWARD1", 1);
  store().SetInt("ACHI", 1);
  store().SetInt("CursorShown", 1);
  store().SetInt("ACTIVE_PACKAGE", 0);
  // These live in the game's fields and statics until SaveSettings writes them. Each differs from
  // its first-run value, so a kept value can't be mistaken for a default; level 3 is there to be
  // seen falling back to 1.
  game().coins = 37;
  GameManager::SOUND_ON = 0;
  GameManager::currentLevel = 3;
  Localization::selectedLanguage = 4;
  game().SaveSettings();

  // Closed beforehand, so the check after YesConfirm shows that starting over doesn't greet the
  // player again.
  game().welcomeScreen->SetActive(false);
  game().YesConfirm();

  EXPECT_EQ(store().GetInt("SelectedLanguage"), 4);
  EXPECT_EQ(store().GetInt("Coins"), 37);
  EXPECT_EQ(store().GetInt("SoundState"), 0);
  EXPECT_EQ(store().GetInt("SFXState"), 1);
  // FirstRun is set after the wipe; without it the next start would ignore the stored switches and
  // show the welcome screen.
  EXPECT_EQ(store().GetInt("FirstRun"), 1);
  EXPECT_EQ(store().GetInt("AdMobReward"), 5);
  EXPECT_EQ(store().GetInt("ACTIVE_PACKAGE"), 0);
  EXPECT_EQ(store().GetInt("qx_dravensCurrentLevel"), 1);
  // HasKey is used because GetInt alone wouldn't tell a removed key from one stored as 0.
  for (const char* gone : {"qx_dravens0", "ErrorCountqx_dravens1", "AWARD1", "ACHI"}) {
    EXPECT_FALSE(store().HasKey(gone)) << gone;
  }
  EXPECT_EQ(store().GetInt("CursorShown"), 0) << "written again as 0 by the closing save";
  EXPECT_EQ(PackageManager::ACTIVE_PACKAGE, 0);
  EXPECT_EQ(GameManager::currentLevel, 1);
  EXPECT_FALSE(game().welcomeScreen->ActiveSelf());
  EXPECT_TRUE(game().loadMask->ActiveSelf());
  EXPECT_FALSE(game().backgroundMusic->Object().ActiveSelf()) << "music stays off";
  EXPECT_EQ(CoinLabels(game()), std::vector<std::string>(6, "37"));

  // And it is what the next start sees.
  RestartGame();
  EXPECT_EQ(game().coins, 37);
  EXPECT_EQ(GameManager::SOUND_ON, 0);
  EXPECT_EQ(Localization::selectedLanguage, 4);
  EXPECT_FALSE(game().welcomeScreen->ActiveSelf());
}

// The opposite setting of the test above, music on and effects off, so a start-over that swapped
// the two switches or reset the effects would show.
TEST_F(GameStateTest, StartOverKeepsTheEffectsSwitchedOff) {
  StartGame();
  game().welcomeScreen->SetActive(false);
  GameManager::SOUND_ON = 1;
  GameManager::SFX_ON = 0;
  game().SaveSettings();
  game().YesConfirm();
  EXPECT_EQ(GameManager::SFX_ON, 0);
  EXPECT_EQ(store().GetInt("SFXState"), 0);
  EXPECT_EQ(store().GetInt("SoundState"), 1);
  EXPECT_FALSE(game().sfxAudio->Object().ActiveSelf()) << "no effect plays after the start-over";
  RestartGame();
  EXPECT_EQ(GameManager::SFX_ON, 0);
}

// The values differ from those of a first start, so they can only have come back through the
// store.
TEST_F(GameStateTest, ProgressSurvivesARestart) {
  StartGame();
  GameManager::currentLevel = 2;
  game().coins = 9;
  game().cursorShown = 1;
  game().SaveSettings();
  RestartGame();
  EXPECT_EQ(GameManager::currentLevel, 2);
  EXPECT_EQ(game().coins, 9);
  EXPECT_EQ(game().cursorShown, 1);
  EXPECT_EQ(store().GetInt("FirstRun"), 1);
}

TEST_F(GameStateTest, HintCounterNeverShowsANegativeBalance) {
  StartGame();
  // Set directly on the field, so UpdateUIValues has to be called for the labels to follow. Only
  // the hint counter stops at 0; the coin label shows the balance as it is.
  game().coins = -3;
  game().UpdateUIValues();
  EXPECT_EQ(game().helpCountText->text, "0");
  EXPECT_EQ(game().coinsGame->text, "-3");
}

TEST_F(GameStateTest, StartPictureTakesTheMarginAndOriginalRowsOfTheDoublePicture) {
  StartGame();
  const auto& start = game().startImage->texture;
  ASSERT_TRUE(start);
  // Level 1's picture is filled with (40, 90, 140): rows 180..554 from the top are written,
  // the rest stays black.
  EXPECT_EQ(start->GetPixel(10, 800 - 181), (Color32{40, 90, 140, 255}));
  // GetPixel counts rows from the bottom of the 800, so row r from the top is at 799 - r: row 180
  // is at 619 and row 554 at 245. The two black checks fall just outside, at 621 and 244.
  EXPECT_EQ(start->GetPixel(10, 800 - 555), (Color32{40, 90, 140, 255}));
  EXPECT_EQ(start->GetPixel(10, 800 - 179), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(start->GetPixel(10, 800 - 556), (Color32{0, 0, 0, 255}));
}

TEST_F(GameStateTest, ADamagedActivePackageNumberFallsBackToTheFirstPackage) {
  // No package has the number 9; the start must replace it with 0 and take the first package's key
  // prefix with it.
  store().SetInt("ACTIVE_PACKAGE", 9);
  store().SetInt("FirstRun", 1);
  store().Save();
  StartGame();
  EXPECT_EQ(PackageManager::ACTIVE_PACKAGE, 0);
  EXPECT_EQ(GameManager::LevelSolvedCountForPackage, "qx_dravens");
}

TEST_F(GameStateTest, DeepLinksReachTheControllerUntilItIsDestroyed) {
  // The client has to be installed before the start, as that is when the controller subscribes.
  MessagingClient::Install(std::make_unique<MessagingClient>());
  StartGame();
  EXPECT_EQ(MessagingClient::Installed()->SubscriberCount(), 1u);
  scene().Destroy(game().Object());
  // The count is read once the frame has ended, so the controller is gone by then and must have
  // taken its subscription with it.
  scene().EndFrame();
  EXPECT_EQ(MessagingClient::Installed()->SubscriberCount(), 0u);
}

}  // namespace
}  // namespace glimmer
