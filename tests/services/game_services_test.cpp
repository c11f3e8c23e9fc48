// The leaderboard and the achievements: the score, which achievement is reported, the sign-in the
// buttons ask for, the screens drawn by the game, and the store that keeps it all.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "book/fill_book_page.h"
#include "game/game_fixture.h"
#include "platform/services/desktop_game_services.h"
#include "platform/services/game_services_screen.h"
#include "platform/services/game_services_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "services/game_services_manager.h"

namespace glimmer {
namespace {

// Signed in from the start; records what is reported.
class RecordingServices : public GameServicesClient {
 public:
  // Always signed in, so the buttons go straight on to their reports and screens.
  bool IsSignedIn() const override { return true; }
  void Authenticate(Done done, bool) override {
    // Answers inside the call itself. The check is needed because calling an empty function object
    // would throw.
    if (done) done(true);
  }
  // Id and score in one string, so a single comparison checks both. The callback is dropped, so
  // the caller hears nothing back.
  void ReportScore(long score, const std::string& id, Done) override { scores.push_back(id + "=" + std::to_string(score)); }
  void ReportProgress(const std::string& id, double percent, Done) override {
    // The percentage is cut to a whole number: 99.9 would be recorded as 99.
    progress.push_back(id + "=" + std::to_string(static_cast<int>(percent)));
  }
  // Never calls back, so code that waits for the list gets none.
  void LoadAchievements(std::function<void(std::vector<Achievement>)>) override {}
  void ShowLeaderboardUI(const std::string& id) override { screens.push_back("leaderboard " + id); }
  void ShowAchievementsUI() override { screens.push_back("achievements"); }

  std::vector<std::string> scores;
  std::vector<std::string> progress;
  std::vector<std::string> screens;
};

TEST(ScoreTest, SolvedLevelsTimesCoinsAndTenTimesFiftyIn32Bits) {
  // 3 levels x (7 + 10) x 50 = 2550.
  EXPECT_EQ(GameServicesManager::Score(3, 7), 2550);
  EXPECT_EQ(GameServicesManager::Score(0, 500), 0);
  // 1 x (-10 + 10) x 50 = 0: the ten added to the coins is cancelled out.
  EXPECT_EQ(GameServicesManager::Score(1, -10), 0);
  // 800 x 100010 x 50 = 4 000 400 000 wraps as 32-bit arithmetic does.
  EXPECT_EQ(GameServicesManager::Score(800, 100000), static_cast<int>(4000400000u));
}

class GameServicesTest : public GameFixture {
 protected:
  void TearDown() override {
    GameFixture::TearDown();
    // Uninstalled only after the game is down, so the game still has its client while it closes.
    GameServicesClient::Install(nullptr);
  }
  void Tick() { scene().Tick(1.0 / 60); }
  // Three solved levels in the active package.
  void SolveThree() {
    // A level's key is the package name followed by its index from 0, here qx_dravens0 to
    // qx_dravens2.
    for (int i = 0; i < 3; ++i) store().SetInt("qx_dravens" + std::to_string(i), 31);
  }
};

TEST_F(GameServicesTest, ButtonsReportTheScoreAndTheAwardTierToTheirIds) {
  auto client = std::make_unique<RecordingServices>();
  RecordingServices* services = client.get();
  GameServicesClient::Install(std::move(client));
  StartGame();
  // Written after the game has started and still counted in the score, so the solved levels are
  // looked up when the button is pressed.
  SolveThree();
  game().coins = 7;
  game().Stats();
  EXPECT_EQ(services->scores, std::vector<std::string>{"glimmerdown-solved-pictures=2550"});
  EXPECT_EQ(services->screens, std::vector<std::string>{"leaderboard glimmerdown-solved-pictures"});

  // A static member keeps its value from one test to the next, so it is set to a known one before
  // anything is posted.
  FillBookPage::ACHI = 0;
  game().GetGameServices()->PostProgress(100, 0);
  EXPECT_TRUE(services->progress.empty()) << "tier 0 reports nothing";
  game().GetGameServices()->PostProgress(100, 4);
  EXPECT_EQ(services->progress, std::vector<std::string>{"glimmerdown-award-4=100"});
}

class DesktopServicesTest : public GameServicesTest {
 protected:
  void SetUp() override {
    GameServicesTest::SetUp();
    std::vector<std::string> ids;
    // Awards are numbered from 1, while the screen's lists start at 0: award 1 is
    // achievementMarks[0].
    for (int k = 1; k <= 10; ++k) ids.push_back("glimmerdown-award-" + std::to_string(k));
    auto client = std::make_unique<DesktopGameServices>(dataDir() / "data", ids);
    desktop_ = client.get();
    // Installed before StartGame, so that the game's own sign-in at start-up already meets this
    // client.
    GameServicesClient::Install(std::move(client));
    StartGame();
    screens_ = GameServicesScreen::Current();
    ASSERT_NE(screens_, nullptr);
  }
  // Also false when a parent is switched off, so this tells whether the panel can really be seen.
  bool Shown(SceneObject* panel) { return panel->ActiveInHierarchy(); }

  // Both pointers are borrowed: this one is good only while the client stays installed.
  DesktopGameServices* desktop_ = nullptr;
  GameServicesScreen* screens_ = nullptr;
};

TEST_F(DesktopServicesTest, SigningInFromTheAchievementsButtonOpensTheListWithoutASecondPress) {
  EXPECT_FALSE(desktop_->IsSignedIn());
  EXPECT_FALSE(Shown(screens_->signInPanel)) << "the game's own start-up sign-in asks nothing";
  for (int i = 0; i < 10; ++i) store().SetInt("qx_dravens" + std::to_string(i), 31);
  game().Achievements();
  ASSERT_TRUE(Shown(screens_->signInPanel));
  // Stands in for the player's answer in the panel.
  screens_->AnswerSignIn(true);
  // One frame lets the answer reach the game, which then opens the screen asked for by the first
  // press.
  Tick();
  EXPECT_TRUE(desktop_->IsSignedIn());
  ASSERT_TRUE(Shown(screens_->achievementsPanel));
  // Ten solved levels: the first award, reported complete.
  EXPECT_TRUE(screens_->achievementMarks[0]->Object().ActiveSelf());
  EXPECT_FALSE(screens_->achievementMarks[1]->Object().ActiveSelf());
  EXPECT_EQ(screens_->achievementStates[0]->text, "100%");
  screens_->CloseScreens();
  EXPECT_FALSE(Shown(screens_->achievementsPanel));
}

TEST_F(DesktopServicesTest, ADeclinedSignInOpensNothingAndTheNextPressAsksAgain) {
  game().Stats();
  ASSERT_TRUE(Shown(screens_->signInPanel));
  screens_->AnswerSignIn(false);
  Tick();
  EXPECT_FALSE(desktop_->IsSignedIn());
  EXPECT_FALSE(Shown(screens_->leaderboardPanel));
  // A refusal isn't remembered as an answer, so the same button brings the question back.
  game().Stats();
  EXPECT_TRUE(Shown(screens_->signInPanel));
}

TEST_F(DesktopServicesTest, TheLeaderboardShowsTheBestScoresAndTheSignInIsKeptAcrossARestart) {
  SolveThree();
  game().coins = 7;
  game().Stats();
  screens_->AnswerSignIn(true);
  Tick();
  ASSERT_TRUE(Shown(screens_->leaderboardPanel));
  // rfind with position 0 tests only the beginning of the text, so whatever follows the score in
  // the row is left open.
  EXPECT_EQ(screens_->scoreRows[0]->text.rfind("1.   2550", 0), 0u) << screens_->scoreRows[0]->text;
  EXPECT_EQ(screens_->scoreRows[1]->text, "");

  // Destroys the first client, so its store is closed before another opens the same directory;
  // desktop_ must not be used after this.
  GameServicesClient::Install(nullptr);
  RestartGame();
  // The award ids can be left empty, because only the sign-in and the scores are read back.
  DesktopGameServices again(dataDir() / "data", {});
  EXPECT_TRUE(again.IsSignedIn());
  EXPECT_EQ(again.Store()->BestScores("glimmerdown-solved-pictures", 10).size(), 1u);
}

TEST(GameServicesStoreTest, ProgressOnlyRisesAndEachLeaderboardKeepsItsBestFifty) {
  const auto dir = std::filesystem::temp_directory_path() / ("glimmer-gs-" + std::to_string(getpid()));
  auto store = GameServicesStore::Open(dir);
  ASSERT_TRUE(store);
  store->ReportProgress("a", 40);
  // Lower than the 40 already stored, so it must change nothing.
  store->ReportProgress("a", 20);
  store->ReportProgress("b", 100);
  const auto achievements = store->Achievements();
  ASSERT_EQ(achievements.size(), 2u);
  EXPECT_DOUBLE_EQ(achievements[0].percent, 40);
  EXPECT_FALSE(achievements[0].completed);
  EXPECT_TRUE(achievements[1].completed);
  // Scores 0 to 79, with room for fifty: 79 down to 30 stay, and 0 to 29 fall out.
  for (int i = 0; i < 80; ++i) store->AddScore("board", i);
  const auto best = store->BestScores("board", 1000);
  ASSERT_EQ(best.size(), static_cast<std::size_t>(GameServicesStore::kMaxScores));
  EXPECT_EQ(best.front().score, 79);
  EXPECT_EQ(best.back().score, 30);
  // Closes the store before its directory is deleted.
  store.reset();
  std::filesystem::remove_all(dir);
}

TEST(GameServicesStoreTest, AKillAtAnyMomentLeavesTheStoreWholeAndBounded) {
  const auto dir = std::filesystem::temp_directory_path() / ("glimmer-gs-kill-" + std::to_string(getpid()));
  for (int round = 0; round < 3; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      auto store = GameServicesStore::Open(dir);
      // Set before the ready byte is sent, so the sign-in must outlive the kill in each round.
      store->SetSignedIn(true);
      [[maybe_unused]] const ssize_t written = write(ready[1], "x", 1);
      for (long i = 0;; ++i) {
        store->AddScore("board", i);
        // Ten ids in turn, with values from 0 to 100, so however long the child runs there are at
        // most ten achievements.
        store->ReportProgress("award-" + std::to_string(i % 10), static_cast<double>(i % 101));
      }
    }
    // Without this the parent would itself hold the pipe open, and read could wait for ever on a
    // child that died early.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // 20, 35 and 50 ms: time for some scores to be stored, and a different moment of death each
    // round.
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 15 * round));
    kill(child, SIGKILL);
    int status = 0;
    // The child must be gone before the store is opened again, in the next round or below.
    waitpid(child, &status, 0);
  }
  auto store = GameServicesStore::Open(dir);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->SignedIn());
  EXPECT_LE(store->BestScores("board", 1000).size(), static_cast<std::size_t>(GameServicesStore::kMaxScores));
  EXPECT_GT(store->BestScores("board", 1000).size(), 0u);
  EXPECT_LE(store->Achievements().size(), 10u);
  // Opening a store must not have set a damaged file aside, which would mean that a kill had
  // broken it.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos);
  }
  store.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace glimmer
