// A later start of the program with a link hands it to the game already running on the same data
// directory, which opens the panel the link names.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "app/app_settings.h"
#include "app/service_clients.h"
#include "game/game_fixture.h"
#include "services/ad_mob_manager.h"
#include "services/game_services_manager.h"
#include "services/share_and_rate.h"

namespace glimmer {
namespace {

// Starts the real program while a game runs in the test, and checks that its link reaches that
// game. Both use the same data directory, which is how the second start finds the first. The child
// process hands the link over and exits; the running game then acts on it during its own frames,
// so the tests tick the scene after the child has ended. A last test builds a scene by itself to
// follow the settings from JSON to the controllers.
class SecondStartTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    services_ = std::make_unique<ServiceClients>(settings_, dataDir() / "data");
    StartGame();
    game().welcomeScreen->SetActive(false);
    services_->ListenForLinks();
  }
  void TearDown() override {
    GameFixture::TearDown();
    // The services go after the game, which may use them until it is taken down.
    services_.reset();
  }
  // Runs the real program as a second start; its exit status and what it printed.
  int StartWith(const std::string& link, std::string& output) {
    // The single quotes keep the shell from splitting the directory or the link. The error output
    // is merged in, so a failed start shows its reason in the test's message.
    const std::string command = std::string(GLIMMER_PROGRAM) + " --headless --data-dir '" +
                                (dataDir() / "data").string() + "' --open '" + link + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    // Only a normal exit has an exit status. A program ended by a signal gives -1, which cannot be
    // taken for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Frames until the panel shows, a bounded number.
  bool ShowsWithin(SceneObject* panel, int frames) {
    // A link takes effect while frames run, so waiting without ticking would not help. The loop
    // ends with the first frame that shows the panel.
    for (int i = 0; i < frames && !panel->ActiveInHierarchy(); ++i) scene().Tick(1.0 / 60);
    return panel->ActiveInHierarchy();
  }

  AppSettings settings_;
  std::unique_ptr<ServiceClients> services_;
};

TEST_F(SecondStartTest, EachLinkOfTheGameOpensItsPanelInTheRunningGame) {
  const struct {
    const char* link;
    // A pointer to a member names the panel without an object, and each case applies it to the
    // running game.
    SceneObject* GameManager::*panel;
  } cases[] = {
      {"https://glimmerdown.example/playgame", &GameManager::panelGame},
      {"glimmerdown://shop", &GameManager::panelShop},
      {"glimmerdown://rate", &GameManager::panelRateBoxStart},
      {"https://glimmerdown.example/book", &GameManager::panelSettings},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    // All four panels are hidden first, so the one found open was opened by this case's link.
    for (SceneObject* panel : {game().panelGame, game().panelShop, game().panelRateBoxStart, game().panelSettings}) {
      panel->SetActive(false);
    }
    std::string output;
    ASSERT_EQ(StartWith(c.link, output), 0) << output;
    EXPECT_NE(output.find("handed to the game already running"), std::string::npos) << output;
    EXPECT_TRUE(ShowsWithin(game().*(c.panel), 120));
  }
}

// The path is the one that opens the level screen in the test above, and only the host differs.
// The handover still exits with 0, because it is the running game that turns the link down.
TEST_F(SecondStartTest, ALinkThatIsNotTheGamesIsHandedOverAndIgnored) {
  game().panelMain->SetActive(true);
  std::string output;
  ASSERT_EQ(StartWith("https://elsewhere.example/playgame", output), 0) << output;
  // One second of frames, in which a wrongly accepted link would have time to open the level
  // screen.
  for (int i = 0; i < 60; ++i) scene().Tick(1.0 / 60);
  EXPECT_TRUE(game().panelMain->ActiveSelf());
  EXPECT_FALSE(game().panelGame->ActiveSelf());
}

// Every setting of the services reaches the controller that uses it.
class ServiceSettingsTest : public GameFixture {};

TEST_F(ServiceSettingsTest, EachServiceSettingReachesItsController) {
  std::string error;
  const auto settings = AppSettings::FromJson(R"({
      "adUnitId": "other-video", "leaderboardId": "board", "storeWebAddress": "https://store.example/store/apps/details?id=",
      "moreGamesAddress": "https://more.example/", "deepLinkBaseAddress": "https://links.example",
      "achievementIds": ["a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10"]})",
                                              dataDir(), error);
  ASSERT_TRUE(settings) << error;
  ServiceClients services(*settings, dataDir() / "data");
  testing::ResetGameStatics();
  Scene scene;
  const GameSceneControllers controllers = BuildGameScene(scene);
  // Configure comes between building and starting the scene, so the controllers have their
  // settings before their start code runs.
  services.Configure(controllers);
  scene.Start();
  scene.Tick(1.0 / 60);
  EXPECT_EQ(controllers.adMobManager->videoAdUnitId, "other-video");
  EXPECT_EQ(controllers.gameServicesManager->leaderboardId, "board");
  // Achievement numbers count from one: 4 gives the fourth entry of the list.
  EXPECT_EQ(controllers.gameServicesManager->AchievementId(4), "a4");
  // The configured address ends in "id=", and the application's id is appended to it.
  EXPECT_EQ(controllers.shareAndRate->body, "https://store.example/store/apps/details?id=com.vantorel.glimmerdown");
  EXPECT_EQ(controllers.shareAndRate->StoreAddress(), controllers.shareAndRate->body);
  EXPECT_EQ(controllers.gameManager->moreGamesAddress, "https://more.example/");
  EXPECT_EQ(controllers.gameManager->deepLinkBaseAddress, "https://links.example");
}

}  // namespace
}  // namespace glimmer
