#include <gtest/gtest.h>

#include <memory>

#include "game/dismiss_dialog.h"
#include "game/game_manager.h"
#include "game_fixture.h"
#include "platform/core/time.h"
#include "platform/device/input.h"
#include "platform/services/game_services_client.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "presentation/panel_messages.h"

namespace glimmer {
namespace {

class CountingServices : public GameServicesClient {
 public:
  explicit CountingServices(int& signIns) : signIns_(signIns) {}
  bool IsSignedIn() const override { return false; }
  void Authenticate(Done, bool) override { ++signIns_; }
  void ReportScore(long, const std::string&, Done) override {}
  void ReportProgress(const std::string&, double, Done) override {}
  void LoadAchievements(std::function<void(std::vector<Achievement>)>) override {}
  void ShowLeaderboardUI(const std::string&) override {}
  void ShowAchievementsUI() override {}

 private:
  int& signIns_;
};

class NavigationTest : public GameFixture {
 protected:
  void TearDown() override {
    Input::Reset();
    GameServicesClient::Install(nullptr);
    GameFixture::TearDown();
  }

  void StartReturningGame() {
    store().SetInt("FirstRun", 1);
    store().Save();
    StartGame();
    scene().Tick(1.0 / 60);
  }
  void PressBack() {
    Input::InjectBack();
    Input::Update();
    scene().Tick(1.0 / 60);
  }
  SceneObject& Object(const char* path) {
    SceneObject* object = scene().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  Vector2 CentreOf(const char* path) { return Object(path).Transform().WorldRect().Center(); }
  // Near the left end of the object, half way up.
  Vector2 LeftEndOf(const char* path) {
    const Rect rect = Object(path).Transform().WorldRect();
    return {rect.x + rect.width * 0.08f, rect.y + rect.height / 2};
  }
  Button* ButtonAt(Vector2 point) { return EventSystem(scene()).TargetAt(point).button; }
  Button* ButtonOf(const char* path) { return Object(path).GetComponent<Button>(); }
  static bool Under(const SceneObject& object, const SceneObject& ancestor) {
    for (const SceneObject* at = &object; at; at = at->Parent()) {
      if (at == &ancestor) return true;
    }
    return false;
  }
};

TEST_F(NavigationTest, EveryBackKeyPressOnTheMainMenuTogglesTheQuitQuestion) {
  StartReturningGame();
  // The question's own dialog, started by an earlier press, must not answer the press that opened it.
  for (int press = 1; press <= 4; ++press) {
    SCOPED_TRACE(press);
    PressBack();
    const bool questionShown = press % 2 == 1;
    EXPECT_EQ(game().panelConfirmQuit->ActiveSelf(), questionShown);
    EXPECT_EQ(game().panelMain->ActiveSelf(), !questionShown);
  }
}

TEST_F(NavigationTest, OnePressIsAnsweredByTheDialogOnTopOnly) {
  StartReturningGame();
  // The level screen stays active behind the main menu: the menu is on top and takes the press.
  game().NextLevel();
  game().ShowMenu();
  ASSERT_TRUE(game().panelGame->ActiveSelf());
  PressBack();
  EXPECT_TRUE(game().panelConfirmQuit->ActiveSelf());
  EXPECT_TRUE(game().panelGame->ActiveSelf()) << "the level screen behind did not go back too";
}

TEST_F(NavigationTest, TheBackKeyClosesTheWelcomeAsItsButtonDoesAndOffersTheSignIn) {
  int signIns = 0;
  GameServicesClient::Install(std::make_unique<CountingServices>(signIns));
  StartGame();
  ASSERT_TRUE(game().welcomeScreen->ActiveSelf());
  EXPECT_EQ(signIns, 0) << "a first start offers the sign-in only when the welcome closes";
  PressBack();
  EXPECT_FALSE(game().welcomeScreen->ActiveSelf());
  EXPECT_EQ(signIns, 1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(game().panelMain->ActiveSelf());
  EXPECT_FALSE(game().panelConfirmQuit->ActiveSelf()) << "closing the welcome is all the press does";
}

TEST_F(NavigationTest, AWelcomeLeftOpenComesBackAtTheNextStartUntilItIsClosed) {
  StartGame();
  ASSERT_TRUE(game().welcomeScreen->ActiveSelf());
  RestartGame();
  EXPECT_TRUE(game().welcomeScreen->ActiveSelf()) << "the first run ended with the welcome open";
  EXPECT_EQ(game().coins, 50) << "the first-start coins are granted once";
  Object("Canvas/welcomeScreen").GetComponent<PanelMessages>()->ClosePanel();
  RestartGame();
  EXPECT_FALSE(game().welcomeScreen->ActiveSelf());
}

TEST_F(NavigationTest, AModalPanelKeepsTapsFromWhatLiesBehindIt) {
  StartGame();
  scene().Tick(1.0 / 60);
  // The welcome: only its own button answers; a tap on Play beside it goes nowhere.
  EXPECT_EQ(ButtonAt(CentreOf("Canvas/welcomeScreen/box/okButton")), ButtonOf("Canvas/welcomeScreen/box/okButton"));
  EXPECT_EQ(ButtonAt(LeftEndOf("Canvas/panelMain/playButton")), nullptr);
  EXPECT_EQ(ButtonAt(CentreOf("Canvas/panelMain/menuButtons/infoButton")), nullptr);
  game().welcomeScreen->SetActive(false);
  EXPECT_EQ(ButtonAt(LeftEndOf("Canvas/panelMain/playButton")), ButtonOf("Canvas/panelMain/playButton"));

  // The completion panel over the level screen, and the award pop-up over the completion panel.
  game().NextLevel();
  game().panelHint->SetActive(true);
  EXPECT_EQ(ButtonAt(CentreOf("Canvas/panelGame/bottomBar/hintButton")), nullptr);
  EXPECT_EQ(ButtonAt(CentreOf("Canvas/panelGame/panelHint/papyrus/nextLevel")),
            ButtonOf("Canvas/panelGame/panelHint/papyrus/nextLevel"));
  game().achiAward->SetActive(true);
  EXPECT_EQ(ButtonAt(CentreOf("Canvas/panelGame/panelHint/papyrus/nextLevel")), nullptr);
}

TEST_F(NavigationTest, TheCompletionPanelLeavesWithTheLevelScreen) {
  StartReturningGame();
  game().NextLevel();
  game().panelHint->SetActive(true);
  // The panel takes every tap, so its own home button is the way home.
  EXPECT_EQ(ButtonAt(CentreOf("Canvas/panelGame/panelHint/papyrus/homeButton")),
            ButtonOf("Canvas/panelGame/panelHint/papyrus/homeButton"));
  EXPECT_EQ(ButtonAt(CentreOf("Canvas/panelGame/topBar/smallMenuButton")), nullptr);
  // Home: the main menu is drawn over the level screen and everything on it.
  game().ShowMenu();
  const std::optional<RaycastHit> hit = EventSystem(scene()).Raycast(CentreOf("Canvas/panelGame/panelHint/papyrus"));
  ASSERT_TRUE(hit);
  EXPECT_TRUE(Under(hit->graphic->Object(), *game().panelMain)) << hit->graphic->Object().Name();
  // The quit question opens on top, where it can be answered.
  PressBack();
  ASSERT_TRUE(game().panelConfirmQuit->ActiveSelf());
  EXPECT_EQ(ButtonAt(CentreOf("Canvas/panelConfirmQuit/dialog/noButton")),
            ButtonOf("Canvas/panelConfirmQuit/dialog/noButton"));
  // Leaving the level screen by the back key hides the papyrus with it.
  game().QuitCanceled();
  game().NextLevel();
  game().panelHint->SetActive(true);
  game().BackFromGameScreen();
  EXPECT_FALSE(game().panelHint->ActiveInHierarchy());
}

// A link is compared as a whole with the four addresses; it acts at the end of its frame.
TEST_F(NavigationTest, DeepLinksOpenTheirPanelAndNothingElse) {
  struct Case {
    std::string path;
    SceneObject* GameManager::*shown;
  };
  const std::vector<Case> cases = {{"/playgame", &GameManager::loadMask},
                                   {"/book", &GameManager::panelSettings},
                                   {"/rate", &GameManager::panelRateBoxStart},
                                   {"/shop", &GameManager::panelShop}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    StartReturningGame();
    const std::string base = game().deepLinkBaseAddress;
    for (const std::string& near : {base + c.path + "/", base + c.path + "x", c.path, base + "/SHOP"}) {
      game().OnDynamicLink(near);
      scene().Tick(1.0 / 60);
    }
    EXPECT_TRUE(game().panelMain->ActiveSelf()) << "links that are not the game's change nothing";
    EXPECT_FALSE((game().*c.shown)->ActiveSelf());
    game().OnDynamicLink(base + c.path);
    EXPECT_FALSE((game().*c.shown)->ActiveSelf()) << "not before the end of the frame";
    scene().Tick(1.0 / 60);
    EXPECT_TRUE((game().*c.shown)->ActiveSelf());
  }
}

// Rule 7: the rate prompt closes first, whichever panel's dialog answers, and nothing else moves.
TEST_F(NavigationTest, TheBackKeyClosesTheRatePromptAndOnlyIt) {
  StartReturningGame();
  for (SceneObject* panel : {game().panelMain, game().panelGame}) {
    SCOPED_TRACE(panel->Name());
    game().panelMain->SetActive(panel == game().panelMain);
    game().panelGame->SetActive(panel == game().panelGame);
    game().panelRateBox->SetActive(true);
    EXPECT_TRUE(panel->GetComponent<DismissDialog>()->HandleBackKey());
    EXPECT_FALSE(game().panelRateBox->ActiveSelf());
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(game().panelConfirmQuit->ActiveSelf());
  }
  // And through the key itself.
  game().panelRateBox->SetActive(true);
  PressBack();
  EXPECT_FALSE(game().panelRateBox->ActiveSelf());
  EXPECT_TRUE(game().panelGame->ActiveSelf());
}

}  // namespace
}  // namespace glimmer
