// The package choice in the book: which panel opens for which package.

#include <gtest/gtest.h>

#include <filesystem>

#include "book/book_position.h"
#include "book/book_position.h"
#include "game/game_manager.h"
#include "game_fixture.h"
#include "packages/package_manager.h"
#include "platform/core/scene_object.h"
#include "presentation/panel_messages.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;

// Each test starts with the book open and its buttons ready, then calls the handlers of
// GameManager directly and looks at which panels show. No server is started, so nothing here waits
// for a download to finish.
class DownloadQuestionTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    game().welcomeScreen->SetActive(false);
    game().panelSettings->SetActive(true);
    // The book has come into place: its buttons act.
    BookPosition::BOOK_BUTTONS_READY = true;
  }
  // A missing panel counts as not shown, and so does an active one below an inactive parent.
  bool Shown(SceneObject* panel) const { return panel && panel->ActiveInHierarchy(); }
  void ExpectOnlyTheBook() {
    EXPECT_TRUE(Shown(game().panelSettings));
    EXPECT_FALSE(Shown(game().downloadDialog));
    EXPECT_FALSE(Shown(game().panelDownload));
    EXPECT_FALSE(Shown(game().panelDownloadDefault));
  }
};

TEST_F(DownloadQuestionTest, APackageNotOnTheDeviceAsksFirstAndYesOpensTheDownloadPanel) {
  // Switched off first, so that finding it on afterwards proves the question did it.
  PanelMessages::TypeWriterEnabled = false;
  game().ShowPanelDownload(2);
  EXPECT_EQ(game().forPackage, 2);
  EXPECT_EQ(PackageManager::forAsset, 2);
  EXPECT_TRUE(Shown(game().downloadDialog));
  EXPECT_TRUE(Shown(game().panelSettings)) << "the question is asked over the book";
  EXPECT_EQ(PanelMessages::TYPE, 2);
  EXPECT_TRUE(PanelMessages::TypeWriterEnabled);
  EXPECT_FALSE(Shown(game().panelDownload));

  game().DownloadYes();
  EXPECT_FALSE(Shown(game().downloadDialog));
  EXPECT_FALSE(Shown(game().panelSettings));
  EXPECT_TRUE(Shown(game().panelDownload));
  EXPECT_EQ(PackageManager::ACTIVE_PACKAGE, 0) << "nothing is activated before the package has arrived";
}

TEST_F(DownloadQuestionTest, NoClosesTheQuestionAndLeavesTheBookAsItWas) {
  game().ShowPanelDownload(3);
  game().DownloadNo();
  EXPECT_EQ(PanelMessages::TYPE, 0);
  ExpectOnlyTheBook();
  // Saying no must not leave a folder, since the folder alone makes a package count as present.
  EXPECT_FALSE(fs::exists(AppPaths::PersistentDataPath() / "qx_ambrels"));
}

TEST_F(DownloadQuestionTest, APackageOnTheDeviceGoesStraightToTheDownloadPanel) {
  // An empty folder is enough for this choice; what lies in it matters only once the bundle is
  // loaded.
  fs::create_directories(AppPaths::PersistentDataPath() / "qx_bexons");
  game().ShowPanelDownload(1);
  EXPECT_FALSE(Shown(game().downloadDialog));
  EXPECT_FALSE(Shown(game().panelSettings));
  EXPECT_TRUE(Shown(game().panelDownload));
  EXPECT_EQ(PackageManager::forAsset, 1);
}

TEST_F(DownloadQuestionTest, TheFirstPackageSwitchesAtOnceOnItsOwnPanel) {
  // Package 0 is active at the start and choosing the active package does nothing, so another one
  // is made active first.
  PackageManager::ACTIVE_PACKAGE = 2;
  game().ShowPanelDownload(0);
  EXPECT_EQ(PackageManager::ACTIVE_PACKAGE, 0);
  EXPECT_EQ(store().GetInt("ACTIVE_PACKAGE"), 0);
  EXPECT_TRUE(Shown(game().panelDownloadDefault));
  EXPECT_FALSE(Shown(game().panelSettings));
  EXPECT_FALSE(Shown(game().downloadDialog));
  game().BackFromDownloadDefault();
  ExpectOnlyTheBook();
}

TEST_F(DownloadQuestionTest, NothingHappensBeforeTheBookIsInPlace) {
  BookPosition::BOOK_BUTTONS_READY = false;
  // With the book ready this package would go straight to the download panel, so only the flag
  // holds it back. The choice is still noted in forPackage, but forAsset stays untouched.
  fs::create_directories(AppPaths::PersistentDataPath() / "qx_bexons");
  game().ShowPanelDownload(1);
  EXPECT_EQ(game().forPackage, 1);
  EXPECT_EQ(PackageManager::forAsset, 0);
  ExpectOnlyTheBook();
}

TEST_F(DownloadQuestionTest, NothingHappensBeforeTheBooksButtonsAreReady) {
  BookPosition::BOOK_BUTTONS_READY = false;
  // The same for a package that is not on the device, which would otherwise bring up the question.
  game().ShowPanelDownload(2);
  ExpectOnlyTheBook();
  EXPECT_EQ(PackageManager::forAsset, 0);
}

TEST_F(DownloadQuestionTest, TheActiveACompletedOrAnUnknownPackageIsIgnored) {
  store().SetInt("Packageqx_corvilsSolved", 1);
  // 0 is the active package, 2 has just been marked as solved, and 4 and -1 lie outside the known
  // packages.
  for (int package : {0, 2, 4, -1}) {
    SCOPED_TRACE(package);
    PackageManager::forAsset = 0;
    game().ShowPanelDownload(package);
    EXPECT_EQ(game().forPackage, package);
    EXPECT_EQ(PackageManager::forAsset, 0);
    ExpectOnlyTheBook();
  }
}

}  // namespace
}  // namespace glimmer
