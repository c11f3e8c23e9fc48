/*
 * Checks what FillBookPage draws by giving it flat pieces in known colours and reading single
 * pixels back, so a wrong piece or a place one pixel off shows as a wrong colour. The base fixture
 * opens a real preference store in a temporary folder and puts the component in a scene. The tests
 * then set progress in the store, call a drawing method, and read both the pictures and the keys
 * it wrote. The later fixtures add package icons with a recording analytics client, and a
 * game-services client whose answers are held back. Setup order matters: the store is installed
 * before the component exists, and the basic pieces are assigned before the scene starts.
 */
#include <gtest/gtest.h>

#include "common/service_doubles.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "book/fill_book_page.h"
#include "common/game_test_support.h"
#include "game/game_manager.h"
#include "packages/package_manager.h"
#include "platform/core/app_paths.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/graphics/picture.h"
#include "platform/services/game_services_client.h"
#include "platform/store/preference_store.h"
#include "platform/ui/material.h"
#include "services/firebase_manager.h"

namespace glimmer {
namespace {

// Red and green both follow v, so two different values from 0 to 255 give two different colours.
// The fixtures rely on separate ranges: digits use 10 to 19, small stars 40 to 44, and the cleared
// labels 60 and 61. A new piece needs a value not used elsewhere in the same test.
Color32 Shade(int v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(255 - v), 7, 255}; }

std::shared_ptr<Picture> Solid(int w, int h, Color32 c) {
  auto p = std::make_shared<Picture>(w, h, PixelFormat::RGB24);
  p->Fill(c);
  return p;
}

// FillBookPage on small solid pieces, each of its own colour, so a pixel tells which piece
// landed where. Level pictures are the generated first package's.
class FillBookPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("glimmer-book-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root_);
    AppPaths::SetPersistentDataPath(root_);
    PreferenceStore::Install(PreferenceStore::Open(root_));
    testing::ResetGameStatics();
    // The tests write progress under keys such as qx_dravens2, so the counted package has to be
    // the first one. With another package here the stars would be looked up under other keys.
    GameManager::LevelSolvedCountForPackage = PackageManager::packages[0];
    fill_ = &scene_.CreateObject("levelFiller").AddComponent<FillBookPage>();
    for (int d = 0; d < 10; ++d) fill_->nums[d] = Solid(8, 9, Shade(10 + d));
    for (int k = 0; k < 5; ++k) fill_->starsMini[k] = Solid(18, 18, Shade(40 + k));
    fill_->numClear = Solid(152, 32, Shade(60));
    fill_->starClear = Solid(144, 40, Shade(61));
    fill_->bookTapeUp = Solid(32, 12, Shade(70));
    fill_->bookTapeDown = Solid(32, 12, Shade(71));
    fill_->levelPageLeftOrg = Solid(206, 256, Shade(80));
    fill_->levelPageRightOrg = Solid(206, 256, Shade(81));
    for (auto* m : {&fill_->preLeftMat, &fill_->preRightMat, &fill_->middleLeftMat, &fill_->middleRightMat,
                    &fill_->postLeftMat, &fill_->postRightMat}) {
      *m = std::make_shared<Material>();
    }
    // Starting comes last so that the component already has its pieces and its six materials when
    // the scene begins to run it.
    scene_.Start();
  }
  // The store is taken away before its folder is deleted. The scene is a member, so it is
  // destroyed only after this body has run, when no store is installed any more. The error code
  // keeps a failed removal from throwing out of the teardown.
  void TearDown() override {
    PreferenceStore::Install(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  PreferenceStore& Store() { return PreferenceStore::Instance(); }

  std::filesystem::path root_;
  Scene scene_;
  // Owned by the scene, not by the fixture; it dangles once its object has been destroyed.
  FillBookPage* fill_ = nullptr;
};

// The digit pieces are 8 wide and 9 high, drawn from y = 210 to 218. A left number grows
// rightwards from x = 37. A right number is placed by its width: "12" takes 2 * 8 = 16 pixels, so
// it starts at 170 - 16 = 154.
TEST_F(FillBookPageTest, LevelNumbersStartAtTheLeftEdgeOnLeftPagesAndEndAt170OnRightPages) {
  // The window around level 12 puts 11 on a left page and 12 on a right page; around 8, level 7
  // is on a left page.
  fill_->SetLevelsInBook(8);
  // The page is fetched after the window is set, and it is not read again once the next call has
  // moved the window.
  Picture& left7 = *fill_->middleLeft;
  ASSERT_EQ(fill_->WindowLevels()[2], 7);
  EXPECT_EQ(left7.GetPixel(37, 210), Shade(17));       // "7" from x = 37
  EXPECT_EQ(left7.GetPixel(44, 218), Shade(17));
  EXPECT_EQ(left7.GetPixel(45, 210), Shade(60));       // then the cleared label
  fill_->SetLevelsInBook(12);
  ASSERT_EQ(fill_->WindowLevels()[3], 12);
  Picture& right12 = *fill_->middleRight;
  EXPECT_EQ(right12.GetPixel(153, 210), Shade(60));
  EXPECT_EQ(right12.GetPixel(154, 210), Shade(11));    // "1" at 154..161
  EXPECT_EQ(right12.GetPixel(162, 210), Shade(12));    // "2" at 162..169
  EXPECT_EQ(right12.GetPixel(169, 218), Shade(12));
  EXPECT_EQ(right12.GetPixel(170, 210), Shade(60));
  // The reduced level picture fills its 144 x 117 block, nothing of the clean page shows there.
  EXPECT_NE(right12.GetPixel(31, 88), Shade(81));
  // This is the far corner of the block: 31 + 144 - 1 = 174 and 88 + 117 - 1 = 204. Together with
  // the near corner at (31, 88) and the clean pixel at x = 30 it fixes where the picture lies.
  EXPECT_NE(right12.GetPixel(174, 204), Shade(81));
  EXPECT_EQ(right12.GetPixel(30, 88), Shade(81));
}

// The key counts levels from zero, so level 3 is stored under qx_dravens2. Each of the low five
// bits is one found difference: 40 is 0b101000, whose low five bits are 01000, which gives one
// star.
TEST_F(FillBookPageTest, StarsFollowTheFoundBitsOfEachLevel) {
  Store().SetInt("qx_dravens2", 0b10110);  // level 3: three found
  Store().SetInt("qx_dravens3", 0b11111);  // level 4: complete
  Store().SetInt("qx_dravens4", 40);       // level 5: above 30, but only its low five bits count
  EXPECT_EQ(fill_->FindStarCount(3), 3);
  EXPECT_EQ(fill_->FindStarCount(4), 5);
  EXPECT_EQ(fill_->FindStarCount(5), 1);
  EXPECT_EQ(fill_->FindStarCount(6), 0);
  Picture left(206, 256, PixelFormat::RGB24), right(206, 256, PixelFormat::RGB24);
  // The level passed in belongs to the right page and the left page gets the one before, here 4
  // and 3. Stars are packed from the left whichever bits are set: level 3 has bits 1, 2 and 4, yet
  // stars 0, 1 and 2 are lit. The pieces are 18 wide and 21 apart.
  fill_->SetLevelStars(left, right, 4);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(left.GetPixel(55 + 21 * k, 63), k < 3 ? Shade(40 + k) : Shade(61)) << "left star " << k;
    EXPECT_EQ(right.GetPixel(55 + 21 * k, 63), Shade(40 + k)) << "right star " << k;
  }
  // A level with nothing found keeps a clean star row: stars of an earlier level are wiped.
  fill_->SetLevelStars(left, right, 7);
  EXPECT_EQ(left.GetPixel(55, 63), Shade(61));
  EXPECT_EQ(right.GetPixel(55, 63), Shade(61));
}

// The places are random within a range, so the test can check only the bounds on first use and
// exact equality afterwards. The chosen x values go into the store under the number passed in, one
// key for the upper tape and one for the lower.
TEST_F(FillBookPageTest, TapesLandOnceAndStayWhereTheyLandedUnlessTheStoredPlaceIsOutOfRange) {
  Picture page(206, 256, PixelFormat::RGB24);
  fill_->SetBookTape(page, 5);
  const int x1 = Store().GetInt("BookTapeXPos5");
  const int x2 = Store().GetInt("BookTapeX1Pos5");
  EXPECT_GE(x1, 78);
  EXPECT_LE(x1, 95);
  EXPECT_GE(x2, 35);
  EXPECT_LE(x2, 134);
  EXPECT_EQ(page.GetPixel(x1, 218), Shade(70));
  EXPECT_EQ(page.GetPixel(x2, 46), Shade(71));
  // Kept across a new store session.
  PreferenceStore::Install(nullptr);
  PreferenceStore::Install(PreferenceStore::Open(root_));
  Picture again(206, 256, PixelFormat::RGB24);
  fill_->SetBookTape(again, 5);
  EXPECT_EQ(again.GetPixel(x1, 218), Shade(70));
  EXPECT_EQ(again.GetPixel(x2, 46), Shade(71));
  EXPECT_EQ(Store().GetInt("BookTapeXPos5"), x1);

  // The two places are judged separately. In the first two cases only the upper one is bad, so the
  // stored 60 must survive. The last two sit one step outside each bound: 77 and 96 around 78 to
  // 95, 34 and 135 around 35 to 134.
  struct Case {
    int upper, lower;
  } damaged[] = {{500, 60}, {-3, 60}, {77, 135}, {96, 34}};
  for (const Case& c : damaged) {
    Store().SetInt("BookTapeXPos9", c.upper);
    Store().SetInt("BookTapeX1Pos9", c.lower);
    Picture p(206, 256, PixelFormat::RGB24);
    fill_->SetBookTape(p, 9);
    const int u = Store().GetInt("BookTapeXPos9"), l = Store().GetInt("BookTapeX1Pos9");
    EXPECT_TRUE(u >= 78 && u <= 95) << c.upper << " became " << u;
    EXPECT_TRUE(l >= 35 && l <= 134) << c.lower << " became " << l;
    if (c.upper >= 78 && c.upper <= 95) {
      EXPECT_EQ(u, c.upper);
    }
    if (c.lower >= 35 && c.lower <= 134) {
      EXPECT_EQ(l, c.lower);
    }
  }
}

// The requested level takes the fourth slot, the right page of the middle spread, so 57 gives 54
// to 59. Moving by two levels must still leave six pictures alive, which shows that the pages that
// dropped out are released.
TEST_F(FillBookPageTest, TheWindowHoldsSixPagesOfSixLevelsAndLetsThemGoWhenTheBookCloses) {
  const long before = Picture::LiveCount();
  fill_->SetLevelsInBook(57);
  EXPECT_EQ(fill_->WindowLevels(), (std::array<int, 6>{54, 55, 56, 57, 58, 59}));
  EXPECT_EQ(fill_->LevelPagePicturesAlive(), 6);
  EXPECT_EQ(fill_->middleRightMat->mainTexture, fill_->middleRight);
  fill_->SetLevelsInBook(59);
  EXPECT_EQ(fill_->WindowLevels(), (std::array<int, 6>{56, 57, 58, 59, 60, 61}));
  EXPECT_EQ(fill_->LevelPagePicturesAlive(), 6);
  fill_->SetFirstSixPages();
  EXPECT_EQ(fill_->WindowLevels(), (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
  // Deactivating the object is what closes the book. The materials have to go back to the clean
  // pages at that point, or they would still refer to level pages that are meant to be let go.
  fill_->Object().SetActive(false);
  EXPECT_EQ(fill_->LevelPagePicturesAlive(), 0);
  EXPECT_EQ(fill_->middleRightMat->mainTexture, fill_->levelPageRightOrg);
  EXPECT_LE(Picture::LiveCount(), before);
}

TEST_F(FillBookPageTest, AMissingLevelPictureStopsTheWindowWithoutCrashing) {
  // Level 201 does not exist: the window around 200 draws 197..200 and stops at 201.
  EXPECT_FALSE(fill_->SetLevelsInBook(200));
  // The fourth slot is filled before the failure, so level 200 itself is still shown although the
  // call returns false. A slot holding 0 has no level.
  EXPECT_EQ(fill_->WindowLevels()[3], 200);
  EXPECT_EQ(fill_->WindowLevels()[5], 0);
}

// ---- the package selector -------------------------------------------------------------------

class SelectorTest : public FillBookPageTest {
 protected:
  void SetUp() override {
    FillBookPageTest::SetUp();
    // One counter runs through all six groups, so the order of these loops fixes the colours that
    // Sepia, Colour and the other helpers below return. Within a group the order is the package
    // index, 0 to 3. A group inserted in the middle would shift each later one by four.
    int c = 100;
    for (auto* p : {&fill_->dravensIconSepia, &fill_->bexonsIconSepia, &fill_->corvilsIconSepia,
                    &fill_->ambrelsIconSepia}) *p = Solid(150, 172, Shade(c++));
    for (auto* p : {&fill_->dravensIconColor, &fill_->bexonsIconColor, &fill_->corvilsIconColor,
                    &fill_->ambrelsIconColor}) *p = Solid(150, 172, Shade(c++));
    for (auto* p : {&fill_->dravensIconCompleted, &fill_->bexonsIconCompleted, &fill_->corvilsIconCompleted,
                    &fill_->ambrelsIconCompleted}) *p = Solid(150, 172, Shade(c++));
    for (auto* p : {&fill_->dravensOn, &fill_->bexonsOn, &fill_->corvilsOn, &fill_->ambrelsOn})
      *p = Solid(146, 186, Shade(c++));
    for (auto* p : {&fill_->dravensChapter, &fill_->bexonsChapter, &fill_->corvilsChapter, &fill_->ambrelsChapter})
      *p = Solid(220, 300, Shade(c++));
    for (auto* p : {&fill_->dravensChapterCompleted, &fill_->bexonsChapterCompleted,
                    &fill_->corvilsChapterCompleted, &fill_->ambrelsChapterCompleted})
      *p = Solid(220, 300, Shade(c++));
    fill_->activeLevelsOrg = Solid(380, 472, Shade(200));
    // The working pictures start in a colour that no other piece has, so finding 200 or 201 in
    // them later proves that the clean page was copied in.
    fill_->activeLevels = Solid(380, 472, Shade(0));
    fill_->activeChapterOrg = Solid(380, 472, Shade(201));
    fill_->activeChapter = Solid(380, 472, Shade(0));
    auto analytics = std::make_unique<testing::RecordingAnalytics>();
    // Ownership moves to the installed client, so this plain pointer is kept for reading the
    // events and is good only until the teardown removes the client.
    analytics_ = analytics.get();
    AnalyticsClient::Install(std::move(analytics));
    fill_->firebaseManager = &scene_.CreateObject("analytics").AddComponent<FirebaseManager>();
  }
  void TearDown() override {
    AnalyticsClient::Install(nullptr);
    FillBookPageTest::TearDown();
  }
  testing::RecordingAnalytics* analytics_ = nullptr;
  // Sepia 100.., colour 104.., completed 108.., highlight 112.., chapter 116.., completed chapter 120..
  static Color32 Sepia(int p) { return Shade(100 + p); }
  static Color32 Colour(int p) { return Shade(104 + p); }
  static Color32 Completed(int p) { return Shade(108 + p); }
  static Color32 Highlight(int p) { return Shade(112 + p); }
  static Color32 Chapter(int p) { return Shade(116 + p); }
  static Color32 CompletedChapter(int p) { return Shade(120 + p); }

  std::vector<std::string> Events() { return analytics_->events; }
  // An empty folder named after the package is enough for the selector to treat it as being on the
  // device.
  void Download(int p) {
    std::filesystem::create_directories(root_ / PackageManager::packages[static_cast<std::size_t>(p)]);
  }
};

// Icons are 150 by 172 at x = 35 or 194 and y = 250 or 68, with packages 0 and 1 in the upper row.
// Package 1's highlight starts at (201, 239) and is 146 wide, so it ends at x = 346 and covers the
// icon except for the strip from 194 to 200. The last check of the test reads that strip.
TEST_F(SelectorTest, IconsShowWhichPackagesAreHereWhichAreCompleteAndWhichIsActive) {
  Download(1);
  Store().SetInt("Packageqx_dravensSolved", 1);
  Store().SetInt("Packageqx_corvilsSolved", 1);
  Store().SetInt("SOLVED_LOG_FOR_qx_corvils", 1);  // its event went out earlier
  fill_->SetSelector(1);
  const Picture& grid = *fill_->activeLevels;
  EXPECT_EQ(grid.GetPixel(35, 250), Completed(0));
  EXPECT_EQ(grid.GetPixel(35, 68), Completed(2));
  EXPECT_EQ(grid.GetPixel(201, 239), Highlight(1));
  EXPECT_EQ(grid.GetPixel(194 + 149, 250 + 171), Highlight(1)) << "the highlight covers the colour icon";
  EXPECT_EQ(grid.GetPixel(194, 68), Sepia(3));
  EXPECT_EQ(grid.GetPixel(0, 0), Shade(200)) << "the rest of the grid is the clean page";
  // The title is centred across the page: (380 - 220) / 2 = 80, so x = 79 still shows the clean
  // page.
  EXPECT_EQ(fill_->activeChapter->GetPixel(80, 127), Chapter(1));
  EXPECT_EQ(fill_->activeChapter->GetPixel(79, 127), Shade(201));
  EXPECT_EQ(Events(), (std::vector<std::string>{"PACKAGE_COMPLETED_QX_DRAVENS_IN_QX_DRAVENS",
                                                 "ACTIVE_PACKAGE_QX_BEXONS_IN_QX_DRAVENS"}));
  EXPECT_EQ(Store().GetInt("SOLVED_LOG_FOR_qx_dravens"), 1);
  EXPECT_EQ(Store().GetInt("LAST_ACTIVE_PACKAGE"), 1);

  // Drawn again: no event is sent twice, and a package folder that went away turns sepia again.
  std::filesystem::remove_all(root_ / "qx_bexons");
  Download(3);
  // The solved marker and LAST_ACTIVE_PACKAGE written by the first call keep this one silent.
  // Folders, by contrast, are looked up anew on each call, so package 1 loses its colour icon even
  // while it is the active one.
  fill_->SetSelector(1);
  EXPECT_EQ(Events().size(), 2u);
  EXPECT_EQ(grid.GetPixel(194, 68), Colour(3));
  EXPECT_EQ(grid.GetPixel(194, 250), Sepia(1)) << "outside the highlight the icon shows";
}

// Package 0 is active, but the title comes from package 1, the completed one with the highest
// index. Icons end at y = 250 + 172 - 1 = 421 while a highlight would reach 239 + 186 - 1 = 424,
// so row 423 shows a highlight if there is one.
TEST_F(SelectorTest, ACompleteActivePackageShowsTheLastCompletedTitleAndNoHighlight) {
  Store().SetInt("Packageqx_dravensSolved", 1);
  Store().SetInt("Packageqx_bexonsSolved", 1);
  Download(1);
  fill_->SetSelector(0);
  EXPECT_EQ(fill_->activeChapter->GetPixel(80, 127), CompletedChapter(1));
  // The top rows of a highlight lie above the icons: no highlight is drawn there.
  EXPECT_EQ(fill_->activeLevels->GetPixel(41, 423), Shade(200));
  EXPECT_EQ(fill_->activeLevels->GetPixel(201, 423), Shade(200));
  EXPECT_EQ(fill_->activeLevels->GetPixel(35, 250), Completed(0));
  EXPECT_EQ(fill_->activeLevels->GetPixel(194, 250), Completed(1));
}

// With nothing stored, package 0 counts as the one already active, so choosing it is no change. It
// also gets its highlight without a folder on the device.
TEST_F(SelectorTest, AFreshInstallSendsNoActivePackageEvent) {
  fill_->SetSelector(0);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(fill_->activeLevels->GetPixel(194, 250), Sepia(1));
  EXPECT_EQ(fill_->activeLevels->GetPixel(41, 239), Highlight(0));
  EXPECT_EQ(fill_->activeChapter->GetPixel(80, 127), Chapter(0));
}

// What stops a repeat is the marker in the store, not a delivered event, and both markers are
// written even with no manager to send through.
TEST_F(SelectorTest, WithoutAnalyticsTheCompletionIsStillMarkedSoItIsNeverSentLater) {
  fill_->firebaseManager = nullptr;
  Store().SetInt("Packageqx_bexonsSolved", 1);
  fill_->SetSelector(2);
  EXPECT_EQ(Store().GetInt("SOLVED_LOG_FOR_qx_bexons"), 1);
  EXPECT_EQ(Store().GetInt("LAST_ACTIVE_PACKAGE"), 2);
  EXPECT_TRUE(Events().empty());
}

// ---- the achievements spread ----------------------------------------------------------------

TEST_F(FillBookPageTest, AwardTitlesAreInColourUpToTheCountAndTheNextOneInSepia) {
  for (int k = 0; k < 10; ++k) {
    fill_->achiTitles[k] = Solid(352, 70, Shade(130 + k));
    fill_->achiTitlesSepia[k] = Solid(352, 70, Shade(150 + k));
  }
  const int rowY[5] = {374, 294, 214, 134, 58};
  // Awards 0 to 4 are on the left page and 5 to 9 on the right, five rows each: k = 6 is the right
  // page at y = 294. The page is looked up at each call because the loop below replaces both
  // pictures for each case.
  auto row = [&](int k) { return (k < 5 ? *fill_->achiL : *fill_->achiR).GetPixel(30, rowY[k % 5]); };
  struct Case {
    int achieved;
    std::array<int, 10> expected;  // 1 colour, 2 sepia, 0 clean
  } cases[] = {
      {0, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {3, {1, 1, 1, 2, 0, 0, 0, 0, 0, 0}},
      {5, {1, 1, 1, 1, 1, 2, 0, 0, 0, 0}},
      {10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {11, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {-1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  // A count inside 0 to 10 colours that many titles and shows the next in sepia, except that 10
  // has no next. Counts outside that range, 11 and -1, draw nothing at all, not even a sepia
  // title.
  for (const Case& c : cases) {
    fill_->achiL = Solid(412, 512, Shade(3));
    fill_->achiR = Solid(412, 512, Shade(3));
    fill_->SetBookAchievements(c.achieved);
    for (int k = 0; k < 10; ++k) {
      const Color32 want = c.expected[k] == 1 ? Shade(130 + k) : c.expected[k] == 2 ? Shade(150 + k) : Shade(3);
      EXPECT_EQ(row(k), want) << c.achieved << " achieved, row " << k;
    }
  }
  // Opening the book shows the stored award tier at once, over clean pages.
  fill_->achiLORG = Solid(412, 512, Shade(4));
  fill_->achiRORG = Solid(412, 512, Shade(5));
  Store().SetInt("ACHI", 2);
  // All ten titles are put on the pages first, so the reopening has something to wipe. It must
  // then read 2 from the store, copy the clean pages back, and draw two titles in colour and the
  // third in sepia.
  fill_->SetBookAchievements(10);
  fill_->Object().SetActive(false);
  fill_->Object().SetActive(true);
  EXPECT_EQ(FillBookPage::ACHI, 2);
  EXPECT_EQ(row(1), Shade(131));
  EXPECT_EQ(row(2), Shade(152));
  EXPECT_EQ(row(3), Shade(4)) << "a title of the earlier count is wiped";
  EXPECT_EQ(row(9), Shade(5));
  // The read-back stores its count.
  fill_->OnAchievementsLoaded({true, true, false, true});
  // Completed entries are counted wherever they stand in the list, so the gap at the third place
  // still gives 3. An empty list is taken as no answer, not as a count of zero, and leaves the 3
  // alone.
  EXPECT_EQ(Store().GetInt("ACHI"), 3);
  EXPECT_EQ(FillBookPage::ACHI, 3);
  fill_->OnAchievementsLoaded({});
  EXPECT_EQ(FillBookPage::ACHI, 3);
}

// A game-services client whose answers the test gives, later, as the real one does.
class HeldAnswersClient : public GameServicesClient {
 public:
  bool signedIn = false;
  bool interactiveAsked = false;
  // Empty until a sign-in is asked for, so a test can tell from it whether the book asked. The
  // test calls it to give the answer at a moment of its choosing, and a later request replaces it.
  Done pendingSignIn;
  std::function<void(std::vector<Achievement>)> pendingLoad;
  std::vector<std::pair<std::string, double>> progress;
  bool IsSignedIn() const override { return signedIn; }
  void Authenticate(Done done, bool interactive) override {
    interactiveAsked = interactive;
    pendingSignIn = std::move(done);
  }
  void ReportScore(long, const std::string&, Done) override {}
  void ReportProgress(const std::string& id, double percent, Done) override { progress.emplace_back(id, percent); }
  void LoadAchievements(std::function<void(std::vector<Achievement>)> done) override { pendingLoad = std::move(done); }
  void ShowLeaderboardUI(const std::string&) override {}
  void ShowAchievementsUI() override {}
};

class AchievementsReadBackTest : public FillBookPageTest {
 protected:
  // The base setup has already started the scene before this client is installed. The tests
  // therefore call OpenBook, which makes the component open again with the client in place.
  void SetUp() override {
    FillBookPageTest::SetUp();
    auto client = std::make_unique<HeldAnswersClient>();
    client_ = client.get();
    GameServicesClient::Install(std::move(client));
    for (int k = 0; k < 10; ++k) {
      fill_->achiTitles[k] = Solid(352, 70, Shade(130 + k));
      fill_->achiTitlesSepia[k] = Solid(352, 70, Shade(150 + k));
    }
    fill_->achiLORG = Solid(412, 512, Shade(4));
    fill_->achiRORG = Solid(412, 512, Shade(5));
    fill_->achiL = Solid(412, 512, Shade(4));
    fill_->achiR = Solid(412, 512, Shade(5));
  }
  void TearDown() override {
    GameServicesClient::Install(nullptr);
    FillBookPageTest::TearDown();
  }
  void OpenBook() {
    fill_->Object().SetActive(false);
    fill_->Object().SetActive(true);
    scene_.Tick(1.0 / 60);  // the sign-in waits for the end of the frame
  }
  // Gives ten entries with the first n completed; n must not exceed 10, or the loop would write
  // past the end of the list.
  static std::vector<GameServicesClient::Achievement> Completed(int n) {
    std::vector<GameServicesClient::Achievement> list(10);
    for (int k = 0; k < n; ++k) list[static_cast<std::size_t>(k)].completed = true;
    return list;
  }
  HeldAnswersClient* client_ = nullptr;
};

// The answer of 6 replaces the stored 1, on the page as well as in the store. Award 6 has index 5,
// the top row of the right page, in colour 130 + 5 = 135. Award 7 has index 6, one row down, in
// sepia 150 + 6 = 156.
TEST_F(AchievementsReadBackTest, ASignedInPlayersCompletedAchievementsSetTheAwardsShown) {
  client_->signedIn = true;
  Store().SetInt("ACHI", 1);
  OpenBook();
  ASSERT_TRUE(client_->pendingLoad);
  EXPECT_EQ(client_->pendingSignIn, nullptr) << "no sign-in for a signed-in player";
  client_->pendingLoad(Completed(6));
  EXPECT_EQ(Store().GetInt("ACHI"), 6);
  EXPECT_EQ(FillBookPage::ACHI, 6);
  EXPECT_EQ(fill_->achiR->GetPixel(30, 374), Shade(135)) << "award 6 in colour";
  EXPECT_EQ(fill_->achiR->GetPixel(30, 294), Shade(156)) << "award 7 next, in sepia";
}

// Goes through two openings: in the first the sign-in fails and no achievements are requested; in
// the second it succeeds but the list comes back empty. The stored 2 has to survive both, since
// neither answer says anything about the player's awards.
TEST_F(AchievementsReadBackTest, OthersAreSignedInQuietlyFirstAndAFailedOrEmptyAnswerChangesNothing) {
  Store().SetInt("ACHI", 2);
  OpenBook();
  ASSERT_TRUE(client_->pendingSignIn);
  EXPECT_FALSE(client_->interactiveAsked);
  EXPECT_FALSE(client_->pendingLoad);
  client_->pendingSignIn(false);
  EXPECT_FALSE(client_->pendingLoad);
  OpenBook();
  client_->pendingSignIn(true);
  ASSERT_TRUE(client_->pendingLoad);
  client_->pendingLoad({});
  EXPECT_EQ(Store().GetInt("ACHI"), 2);
  EXPECT_EQ(fill_->achiL->GetPixel(30, 294), Shade(131)) << "the stored awards stay shown";
}

TEST_F(AchievementsReadBackTest, AnAnswerArrivingAfterTheBookIsGoneDoesNothing) {
  client_->signedIn = true;
  OpenBook();
  // The callback is copied out so that it can be called after the component has been destroyed, as
  // a slow service would do. It must notice that its target is gone and write nothing. From the
  // destruction on, fill_ must not be used.
  auto answer = client_->pendingLoad;
  ASSERT_TRUE(answer);
  scene_.Destroy(fill_->Object());
  scene_.Tick(1.0 / 60);
  answer(Completed(3));
  EXPECT_EQ(Store().GetInt("ACHI"), 0);
}

}  // namespace
}  // namespace glimmer
