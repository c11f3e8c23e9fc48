// The book panel on the real scene and the first package: what each visit opens at, which
// buttons it shows, how the level window follows the reader, and the ways out.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "book/book_position.h"
#include "book/fill_book_page.h"
#include "book/panel_settings_controller.h"
#include "book/volumina.h"
#include "common/generated_game.h"
#include "game/dismiss_dialog.h"
#include "game/game_manager.h"
#include "packages/package_manager.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/graphics/picture.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "presentation/panel_messages.h"

namespace glimmer {
namespace {

using Levels = std::array<int, 6>;

class BookNavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = std::make_unique<testing::GeneratedGame>(Package());
    panel_ = game().panelSettings->GetComponent<PanelSettingsController>();
    ASSERT_NE(panel_, nullptr);
    book_ = panel_->eBook;
    ASSERT_NE(book_, nullptr);
  }
  void TearDown() override { game_.reset(); }
  virtual int Package() const { return 0; }

  GameManager& game() { return game_->game(); }
  FillBookPage& filler() { return *panel_->levelFiller; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game_->scene->Tick(1.0 / 60);
  }
  // Lets the book settle: placement, a state change or a turn.
  void Settle() { Frames(90); }
  bool Shown(Button* b) { return b && b->Object().ActiveInHierarchy(); }
  void Tap(Button* b) {
    ASSERT_TRUE(Shown(b)) << (b ? b->Object().Name() : "no button") << " is not shown";
    b->Click();
  }
  // Opens the book from the main menu and waits until its buttons act.
  void OpenFromMenu() {
    game().Settings(0);
    Settle();
    ASSERT_TRUE(BookPosition::BOOK_BUTTONS_READY);
  }
  void Leave() {
    game().BackFromSettings();
    Frames(2);
  }
  std::vector<std::string> ShownButtons() {
    std::vector<std::string> names;
    for (Button* b : panel_->AllButtons()) {
      if (Shown(b)) names.push_back(b->Object().Name());
    }
    return names;
  }
  void BackKey(SceneObject& panel) {
    panel.GetComponent<DismissDialog>()->HandleBackKey();
    Frames(1);
  }
  // The reader walks into the levels one spread at a time from the front.
  void LeafTo(int rightPage) {
    while (book_->CurrentRightPageNumber() < rightPage) {
      Tap(panel_->listNextButton);
      Settle();
    }
  }

  std::unique_ptr<testing::GeneratedGame> game_;
  PanelSettingsController* panel_ = nullptr;
  Volumina* book_ = nullptr;
};

TEST_F(BookNavigationTest, TheFirstVisitOpensAtTheFrontAndNothingActsBeforeTheBookIsInPlace) {
  game().Settings(0);
  Frames(1);
  EXPECT_FALSE(game().panelMain->ActiveSelf());
  EXPECT_FALSE(game().homeButton->ActiveSelf()) << "no home button when opened from the main menu";
  EXPECT_FALSE(BookPosition::BOOK_BUTTONS_READY);
  // A tap while the book is still arriving does nothing.
  panel_->goToAchievemetsButton->Click();
  panel_->ListNext();
  Settle();
  EXPECT_EQ(book_->CurrentState(), StateEnum::OpenFront);
  EXPECT_EQ(book_->CurrentPageNumber(), 1);
  EXPECT_TRUE(BookPosition::RUNNED_ONCE);
  EXPECT_EQ(ShownButtons(), (std::vector<std::string>{"openBackButton", "nextButton", "goToProfileButton",
                                                      "goToAchievemetsButton", "goToActiveLevelsButton",
                                                      "goToMoreLevelsButton"}));
}

// While the closed book rises into place and opens, no button rides over its cover: the front
// set comes on the frame the book lies open and its buttons act.
TEST_F(BookNavigationTest, OnTheFirstVisitTheButtonsComeWithTheOpenBook) {
  game().Settings(0);
  int framesBeforeReady = 0;
  for (; framesBeforeReady < 300 && !BookPosition::BOOK_BUTTONS_READY; ++framesBeforeReady) {
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{}) << "frame " << framesBeforeReady << ", the book "
                                                          << (book_->isChangingState ? "opening" : "not open");
    Frames(1);
  }
  ASSERT_TRUE(BookPosition::BOOK_BUTTONS_READY);
  EXPECT_GT(framesBeforeReady, 30) << "the book took its time to arrive and open";
  EXPECT_EQ(book_->CurrentState(), StateEnum::OpenFront);
  EXPECT_EQ(ShownButtons(), (std::vector<std::string>{"openBackButton", "nextButton", "goToProfileButton",
                                                      "goToAchievemetsButton", "goToActiveLevelsButton",
                                                      "goToMoreLevelsButton"}));
}

TEST_F(BookNavigationTest, LeavingWhileTheBookFirstOpensLeavesItsButtonsAsleepUntilItIsBackInPlace) {
  game().Settings(0);
  Frames(55);  // placed, now opening at the front
  ASSERT_TRUE(book_->isChangingState);
  game().BackFromSettings();
  Frames(1);
  EXPECT_FALSE(BookPosition::BOOK_BUTTONS_READY);
  game().Settings(0);
  Frames(1);
  EXPECT_FALSE(BookPosition::BOOK_BUTTONS_READY);
  Settle();
  EXPECT_TRUE(BookPosition::BOOK_BUTTONS_READY);
}

TEST_F(BookNavigationTest, EachStateShowsItsButtonsAndTheEndsLeadToTheCovers) {
  OpenFromMenu();
  Tap(panel_->goToProfileButton);
  Settle();
  ASSERT_EQ(book_->CurrentState(), StateEnum::OpenMiddle);
  EXPECT_EQ(book_->CurrentPageNumber(), 1);
  // Page 1 adds the profile camera's two buttons to the middle set.
  EXPECT_EQ(ShownButtons(), (std::vector<std::string>{"openFrontButtonSmall", "openBackButtonSmall",
                                                      "listNextButton", "listBackButton",
                                                      "cameraSnapshotButton", "tvOnOffButton"}));
  Tap(panel_->listBackButton);  // from pages 1-2 back to the front
  Settle();
  EXPECT_EQ(book_->CurrentState(), StateEnum::OpenFront);
  Tap(panel_->goToMoreLevelsButton);
  Settle();
  EXPECT_EQ(book_->CurrentState(), StateEnum::OpenBack);
  EXPECT_EQ(ShownButtons(), (std::vector<std::string>{"openFrontButton", "backButton", "goToMoreGamesButton"}));
  Tap(panel_->backButton);
  Settle();
  EXPECT_EQ(book_->CurrentState(), StateEnum::OpenMiddle);
  // The last spread's next leads to the back cover.
  book_->SetPageNumber(207);
  Tap(panel_->listNextButton);
  Settle();
  EXPECT_EQ(book_->CurrentState(), StateEnum::OpenBack);
}

TEST_F(BookNavigationTest, TheSelectorSpreadShowsThePackageButtonsAndTheIntroductionOnceEver) {
  OpenFromMenu();
  Tap(panel_->goToActiveLevelsButton);
  Settle();
  EXPECT_EQ(book_->CurrentRightPageNumber(), 6);
  EXPECT_TRUE(Shown(panel_->getPackage0Button));
  EXPECT_TRUE(Shown(panel_->getPackage3Button));
  EXPECT_TRUE(game().bookIntro->ActiveSelf());
  EXPECT_EQ(PanelMessages::TYPE, 1);
  EXPECT_EQ(PreferenceStore::Instance().GetInt("BookIntroOpen"), 1);
  // The back key closes the introduction, not the book.
  BackKey(*game().panelSettings);
  EXPECT_FALSE(game().bookIntro->ActiveSelf());
  EXPECT_TRUE(game().panelSettings->ActiveSelf());
  // Leaving and coming back to the selector: no second introduction.
  Tap(panel_->listBackButton);
  Settle();
  Tap(panel_->listNextButton);
  Settle();
  EXPECT_EQ(book_->CurrentRightPageNumber(), 6);
  EXPECT_FALSE(game().bookIntro->ActiveSelf());
}

TEST_F(BookNavigationTest, TheGuideCharacterIdlesAndPointsAtTheBookEveryThreeSeconds) {
  game().bookIntro->SetActive(true);
  SkeletonAnimation* guide = game().bookIntro->GetComponentInChildren<SkeletonAnimation>();
  ASSERT_NE(guide, nullptr);
  Frames(2);
  EXPECT_EQ(guide->CurrentAnimationName(0), "Idle");
  EXPECT_TRUE(guide->IsLooping(0));
  Frames(185);  // past three seconds
  EXPECT_EQ(guide->CurrentAnimationName(0), "Info screen");
  EXPECT_FALSE(guide->IsLooping(0));
  Frames(120);  // its "touch1BackInfo" event brings back the idle loop
  EXPECT_EQ(guide->CurrentAnimationName(0), "Idle");
  Frames(180);
  EXPECT_EQ(guide->CurrentAnimationName(0), "Info screen") << "and it points again";
}

TEST_F(BookNavigationTest, TheLevelWindowFollowsTheReaderAcrossSingleTurns) {
  PreferenceStore::Instance().SetInt("BookIntroOpen", 1);
  OpenFromMenu();
  Tap(panel_->goToActiveLevelsButton);
  Settle();
  const Levels none{};
  EXPECT_EQ(filler().WindowLevels(), none);
  LeafTo(8);  // onto 7-8: levels 1 to 6
  EXPECT_EQ(filler().WindowLevels(), (Levels{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(book_->GetPageData(9).material, filler().preLeftMat);
  EXPECT_EQ(book_->GetPageData(14).material, filler().postRightMat);
  EXPECT_TRUE(panel_->bookLeftInLevels == false);
  LeafTo(10);  // 9-10: the same window, and the play buttons
  EXPECT_EQ(filler().WindowLevels(), (Levels{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(Shown(panel_->playLButton));
  EXPECT_TRUE(Shown(panel_->playRButton));
  LeafTo(12);
  EXPECT_EQ(filler().WindowLevels(), (Levels{1, 2, 3, 4, 5, 6}));
  LeafTo(14);  // 13-14: recentred on levels 3 to 8
  EXPECT_EQ(filler().WindowLevels(), (Levels{3, 4, 5, 6, 7, 8}));
  // Seven more single turns in a row: the window stays centred on the spread shown.
  LeafTo(28);
  EXPECT_EQ(filler().WindowLevels(), (Levels{17, 18, 19, 20, 21, 22}));
  EXPECT_EQ(book_->GetPageData(28).material, filler().middleRightMat);
  for (int turn = 0; turn < 6; ++turn) {
    Tap(panel_->listBackButton);
    Settle();
  }
  EXPECT_EQ(book_->CurrentRightPageNumber(), 16);
  EXPECT_EQ(filler().WindowLevels(), (Levels{5, 6, 7, 8, 9, 10}));
  EXPECT_LE(filler().LevelPagePicturesAlive(), 6);
}

TEST_F(BookNavigationTest, ComingBackOpensAtTheCurrentLevelsSpreadAndItsPlayButtonsStartThoseLevels) {
  PreferenceStore::Instance().SetInt("BookIntroOpen", 1);
  OpenFromMenu();
  Tap(panel_->goToActiveLevelsButton);
  Settle();
  LeafTo(10);
  ASSERT_TRUE(panel_->bookLeftInLevels);
  Leave();
  EXPECT_TRUE(game().panelMain->ActiveSelf());

  struct Case {
    int currentLevel, rightPage;
    Levels window;
  } cases[] = {
      {57, 66, {55, 56, 57, 58, 59, 60}},
      {1, 10, {1, 2, 3, 4, 5, 6}},
      {200, 208, {195, 196, 197, 198, 199, 200}},
      {198, 206, {195, 196, 197, 198, 199, 200}},
  };
  for (const Case& c : cases) {
    GameManager::currentLevel = c.currentLevel;
    game().Settings(0);
    Settle();
    EXPECT_EQ(book_->CurrentRightPageNumber(), c.rightPage) << "level " << c.currentLevel;
    EXPECT_EQ(filler().WindowLevels(), c.window) << "level " << c.currentLevel;
    EXPECT_TRUE(Shown(panel_->playLButton));
    Leave();
  }
  GameManager::currentLevel = 57;
  game().Settings(0);
  Settle();
  Tap(panel_->playRButton);
  EXPECT_EQ(GameManager::currentLevel, 58);
  EXPECT_FALSE(BookPosition::BOOK_BUTTONS_READY) << "a level is starting: the book's buttons stop";
  Frames(60);
  EXPECT_TRUE(game().panelGame->ActiveSelf());
  EXPECT_FALSE(game().panelSettings->ActiveSelf());
  EXPECT_EQ(PreferenceStore::Instance().GetInt("qx_dravensCurrentLevel"), 58);
}

TEST_F(BookNavigationTest, LeavingTheBookOpenedFromTheLevelScreenReloadsTheLevelChosenThere) {
  PreferenceStore::Instance().SetInt("BookIntroOpen", 1);
  game().Play();
  Frames(60);
  ASSERT_TRUE(game().panelGame->ActiveSelf());
  game().Settings(1);
  Settle();
  EXPECT_TRUE(game().homeButton->ActiveSelf());
  EXPECT_FALSE(game().panelGame->ActiveSelf());
  GameManager::currentLevel = 12;  // as a tap on a page would choose it
  BackKey(*game().panelSettings);
  EXPECT_TRUE(game().panelGame->ActiveSelf());
  EXPECT_FALSE(game().panelSettings->ActiveSelf());
  EXPECT_EQ(game().levelText ? game().levelText->text : "", "12");
}

TEST_F(BookNavigationTest, NothingLeavesTheBookWhileALeafIsInTheAir) {
  PreferenceStore::Instance().SetInt("BookIntroOpen", 1);
  OpenFromMenu();
  Tap(panel_->goToAchievemetsButton);
  Settle();
  Tap(panel_->listNextButton);
  Frames(5);
  ASSERT_FALSE(PanelSettingsController::pageTurnEnd);
  BackKey(*game().panelSettings);
  game().ShowMenuThumbs();
  EXPECT_TRUE(game().panelSettings->ActiveSelf());
  EXPECT_FALSE(game().panelMenuThumbs->ActiveSelf());
  Settle();
  BackKey(*game().panelSettings);
  EXPECT_FALSE(game().panelSettings->ActiveSelf());
  EXPECT_TRUE(game().panelMain->ActiveSelf());
}

TEST_F(BookNavigationTest, ACompletePackageOpensAtTheSelectorAndFourOfThemAtTheBackCover) {
  PreferenceStore& store = PreferenceStore::Instance();
  store.SetInt("BookIntroOpen", 1);
  store.SetInt("Packageqx_dravensSolved", 1);
  OpenFromMenu();
  EXPECT_EQ(book_->CurrentRightPageNumber(), 6);
  Leave();
  for (const std::string& name : PackageManager::packages) store.SetInt("Package" + name + "Solved", 1);
  game().Settings(0);
  Settle();
  EXPECT_EQ(book_->CurrentState(), StateEnum::OpenBack);
}

// A downloaded package: its level pages come out of its picture bundle.
class DownloadedBookTest : public BookNavigationTest {
 protected:
  int Package() const override { return 1; }
};

TEST_F(DownloadedBookTest, LevelPagesShowTheBundlesPictures) {
  ASSERT_EQ(PackageManager::ACTIVE_PACKAGE, 1);
  PreferenceStore::Instance().SetInt("BookIntroOpen", 1);
  PreferenceStore::Instance().SetInt("qx_bexons56", 7);
  OpenFromMenu();
  Tap(panel_->goToActiveLevelsButton);
  Settle();
  LeafTo(10);
  Leave();
  GameManager::currentLevel = 57;
  game().Settings(0);
  Settle();
  ASSERT_EQ(filler().WindowLevels(), (Levels{55, 56, 57, 58, 59, 60}));
  // The reduced picture differs from one level to the next, and from the clean page under it.
  const Picture& left = *filler().middleLeft;
  const Picture& right = *filler().middleRight;
  int differing = 0;
  for (int y = 88; y < 205; y += 9) {
    for (int x = 31; x < 175; x += 9) differing += left.GetPixel(x, y) == right.GetPixel(x, y) ? 0 : 1;
  }
  EXPECT_GT(differing, 100);
  EXPECT_NE(right.GetPixel(100, 150), filler().levelPageRightOrg->GetPixel(100, 150));
  EXPECT_EQ(filler().FindStarCount(57), 3);
}

TEST_F(BookNavigationTest, OpenAndCloseCyclesLeaveNoPicturesBehind) {
  PreferenceStore::Instance().SetInt("BookIntroOpen", 1);
  OpenFromMenu();
  Tap(panel_->goToActiveLevelsButton);
  Settle();
  LeafTo(10);
  Leave();
  // One visit first: the main menu's start picture is made on the way back.
  game().Settings(0);
  Frames(3);
  Leave();
  const long before = Picture::LiveCount();
  for (int cycle = 0; cycle < 20; ++cycle) {
    GameManager::currentLevel = 3 + 9 * cycle;
    game().Settings(0);
    Frames(3);
    EXPECT_EQ(filler().LevelPagePicturesAlive(), 6);
    Leave();
    EXPECT_EQ(filler().LevelPagePicturesAlive(), 0);
  }
  EXPECT_LE(Picture::LiveCount(), before);
}

}  // namespace
}  // namespace glimmer

namespace glimmer {
namespace {

// The book's pictures are several megabytes decoded: the game starts without them, has them
// while the book is shown and lets them go when it is hidden; the profile page (which carries
// the player's photo) stays the same picture throughout.
TEST_F(BookNavigationTest, TheBooksPicturesAreThereOnlyWhileTheBookIsShown) {
  const auto cover = book_->GetMaterial(MaterialEnum::BookCover);
  ASSERT_NE(cover, nullptr);
  const std::shared_ptr<Picture> profile = book_->PageMaterial(1)->mainTexture;
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(cover->mainTexture, nullptr) << "not decoded before the book is first shown";
  EXPECT_EQ(filler().achiLORG, nullptr);
  EXPECT_EQ(filler().dravensChapter, nullptr);
  EXPECT_EQ(book_->PageMaterial(9)->mainTexture, nullptr);

  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit + 1));
    OpenFromMenu();
    ASSERT_NE(cover->mainTexture, nullptr);
    ASSERT_NE(filler().achiLORG, nullptr);
    ASSERT_NE(filler().achiL, nullptr);
    EXPECT_NE(filler().achiL, filler().achiLORG) << "the game draws into a copy of its own";
    EXPECT_EQ(book_->PageMaterial(3)->mainTexture, filler().achiL) << "the page shows the copy drawn into";
    EXPECT_EQ(book_->PageMaterial(6)->mainTexture, filler().activeLevels);
    EXPECT_EQ(book_->PageMaterial(9)->mainTexture, filler().levelPageLeftOrg);
    // The selector was drawn on this visit: the active package's highlight is on the grid.
    ASSERT_NE(filler().activeLevels, nullptr);
    const Picture& grid = *filler().activeLevels;
    EXPECT_NE(grid.GetPixels(0, 0, grid.Width(), grid.Height()),
              filler().activeLevelsOrg->GetPixels(0, 0, grid.Width(), grid.Height()));
    EXPECT_EQ(book_->PageMaterial(1)->mainTexture, profile);
    EXPECT_NE(profile->GetPixel(10, 10), (Color32{0, 0, 0, 255})) << "the profile page is dressed";
    profile->SetPixel(100, 100, {1, 2, 3, 255});  // stands for the player's photo

    const std::weak_ptr<Picture> atlas = cover->mainTexture, clean = filler().achiLORG, page = filler().achiL;
    Leave();
    ASSERT_FALSE(game().panelSettings->ActiveSelf());
    EXPECT_EQ(cover->mainTexture, nullptr);
    EXPECT_EQ(filler().dravensChapter, nullptr);
    EXPECT_TRUE(atlas.expired()) << "nothing, the resource cache included, keeps the cover picture";
    EXPECT_TRUE(clean.expired());
    EXPECT_TRUE(page.expired());
    EXPECT_EQ(book_->PageMaterial(1)->mainTexture, profile);
    EXPECT_EQ(profile->GetPixel(100, 100), (Color32{1, 2, 3, 255})) << "the photo stays on the profile page";
  }
}

}  // namespace
}  // namespace glimmer
