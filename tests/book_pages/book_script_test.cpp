// The real program plays the book through its buttons and the back key, from scripts, on stores
// prepared the way a player's progress leaves them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "common/game_test_support.h"
#include "platform/store/preference_store.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;

const std::string kButtons = "@Canvas/panelSettings/bookPlacement/bookButtons/";

class BookScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("glimmer-book-script-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "data");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // A returning player's store: the welcome is behind them.
  template <typename Fill>
  void PrepareStore(Fill fill) {
    auto store = PreferenceStore::Open(root_ / "data");
    ASSERT_TRUE(store);
    store->SetInt("FirstRun", 1);
    fill(*store);
    store->Save();
  }
  // Runs the script; the exit status and everything the program said.
  int Run(const std::string& script, std::string& output, const std::string& device = "phone") {
    const fs::path file = root_ / "script.txt";
    std::ofstream(file) << script;
    const fs::path log = root_ / "output.txt";
    const std::string command = std::string("'") + GLIMMER_PROGRAM + "' --headless --data-dir '" +
                                (root_ / "data").string() + "' --device " + device + " --script '" + file.string() +
                                "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    output.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path root_;
};

TEST_F(BookScriptTest, AReaderLeafsThroughTheBookJumpsToTheirLevelAndPlaysIt) {
  PrepareStore([](PreferenceStore& store) { store.SetInt("qx_dravensCurrentLevel", 57); });
  const std::string b = kButtons;
  const std::string script =
      "wait 5f\n"
      "tap @Canvas/panelMain/bookButton\n"
      "wait 2s\n"
      // The first visit of a run opens the book at the front.
      "expect-active " + b + "nextButton true\n"
      "expect-active " + b + "listNextButton false\n"
      "tap " + b + "goToAchievemetsButton\n"
      "wait 1s\n"
      "expect-active " + b + "listNextButton true\n"
      "expect-active " + b + "playRButton false\n"
      // On to the package selector: the introduction, typed out once, closed by the back key.
      "tap " + b + "listNextButton\n"
      "wait 1s\n"
      "expect-active @Canvas/bookIntro true\n"
      "expect-pref BookIntroOpen 1\n"
      "key back\n"
      "expect-active @Canvas/bookIntro false\n"
      "expect-active @Canvas/panelSettings true\n"
      "expect-active " + b + "getPackage1Button true\n"
      // Single pages forward and back, into the levels.
      "tap " + b + "listNextButton\n"
      "wait 1s\n"
      "tap " + b + "listBackButton\n"
      "wait 1s\n"
      "expect-active " + b + "getPackage0Button true\n"
      "tap " + b + "listNextButton\n"
      "wait 1s\n"
      "tap " + b + "listNextButton\n"
      "wait 1s\n"
      "expect-active " + b + "playLButton true\n"
      "expect-active " + b + "getPackage0Button false\n"
      // Out with the back key, and in again: the book opens at level 57's spread (65-66).
      "key back\n"
      "expect-active @Canvas/panelMain true\n"
      "expect-active @Canvas/panelSettings false\n"
      "tap @Canvas/panelMain/bookButton\n"
      "wait 1s\n"
      "expect-active " + b + "playRButton true\n"
      // A finger drawn to the left across the book turns a spread: 67-68.
      "down 0 800 1005\nwait 1f\nmove 0 650 1000\nwait 1f\nmove 0 420 995\nwait 1f\nup 0\nwait 0.8s\n"
      // A run of twelve pages, one spread at a time, and one back: 77-78.
      "tap " + b + "listNextButton\nwait 0.8s\n"
      "tap " + b + "listNextButton\nwait 0.8s\n"
      "tap " + b + "listNextButton\nwait 0.8s\n"
      "tap " + b + "listNextButton\nwait 0.8s\n"
      "tap " + b + "listNextButton\nwait 0.8s\n"
      "tap " + b + "listNextButton\nwait 0.8s\n"
      "tap " + b + "listBackButton\nwait 0.8s\n"
      "tap " + b + "playRButton\n"
      "wait 1.5s\n"
      "expect-active @Canvas/panelGame true\n"
      "expect-active @Canvas/panelSettings false\n"
      "expect-pref qx_dravensCurrentLevel 70\n"
      // The level screen's own book button, then back with the back key: level 70 again.
      "tap @Canvas/panelGame/topBar/bookButton\n"
      "wait 1s\n"
      "expect-active @Canvas/panelSettings true\n"
      "expect-active @Canvas/panelSettings/topBar/homeButton true\n"
      "key back\n"
      "wait 1s\n"
      "expect-active @Canvas/panelGame true\n"
      "expect-pref qx_dravensCurrentLevel 70\n"
      "key back\n"
      "expect-active @Canvas/panelMain true\n";
  std::string output;
  EXPECT_EQ(Run(script, output), 0) << output;
}

TEST_F(BookScriptTest, APackageAlreadyInItsFolderIsChosenInTheBookAndPlayed) {
  ASSERT_TRUE(testing::InstallGeneratedPackage(root_ / "data", "qx_bexons"));
  PrepareStore([](PreferenceStore& store) { store.SetInt("BookIntroOpen", 1); });
  const std::string b = kButtons;
  const std::string script =
      "wait 5f\n"
      "tap @Canvas/panelMain/bookButton\n"
      "wait 2s\n"
      "tap " + b + "goToActiveLevelsButton\n"
      "wait 1s\n"
      // The active package and one not on the device are not chosen.
      "tap " + b + "getPackage0Button\n"
      "tap " + b + "getPackage2Button\n"
      "expect-active @Canvas/downloadDialog true\n"
      "key back\n"
      "expect-active @Canvas/downloadDialog false\n"
      "expect-pref ACTIVE_PACKAGE 0\n"
      "tap " + b + "getPackage1Button\n"
      "wait 0.2s\n"
      "expect-active @Canvas/panelDownload true\n"
      "expect-active @Canvas/panelSettings false\n"
      "wait 2s\n"
      "tap @Canvas/panelDownload/downloadPlayButton\n"
      "wait 1.5s\n"
      "expect-active @Canvas/panelGame true\n"
      "expect-pref ACTIVE_PACKAGE 1\n"
      "expect-pref qx_bexonsCurrentLevel 1\n"
      // Back in the book from the level screen: the new package is the active one.
      "tap @Canvas/panelGame/topBar/bookButton\n"
      "wait 1s\n"
      "expect-active " + b + "getPackage0Button true\n"
      "key back\n"
      "wait 1s\n"
      "expect-active @Canvas/panelGame true\n";
  std::string output;
  EXPECT_EQ(Run(script, output), 0) << output;
}

TEST_F(BookScriptTest, FinishingTheWholePackageLandsInTheBookWithAWayBack) {
  PrepareStore([](PreferenceStore& store) {
    for (int i = 0; i < 199; ++i) store.SetInt("qx_dravens" + std::to_string(i), 31);
    store.SetInt("qx_dravens199", 15);  // level 200: difference 5 to find
    store.SetInt("qx_dravensCurrentLevel", 200);
    store.SetInt("BookIntroOpen", 1);
  });
  const std::string b = kButtons;
  const std::string script =
      "wait 5f\n"
      "tap @Canvas/panelMain/playButton\n"
      "wait 1.5s\n"
      "expect-active @Canvas/panelGame true\n"
      "tap @difference/differencePosition/differenceScale/differencePicture/diffButton5\n"
      "expect-pref qx_dravens199 31\n"
      "wait 4s\n"
      "expect-pref Packageqx_dravensSolved 1\n"
      "expect-active @Canvas/panelGame false\n"
      "expect-active @Canvas/panelSettings true\n"
      "expect-active " + b + "goToActiveLevelsButton true\n"
      "tap " + b + "goToActiveLevelsButton\n"
      "wait 1s\n"
      "expect-active " + b + "getPackage1Button true\n"
      "key back\n"
      "expect-active @Canvas/panelSettings false\n"
      "expect-active @Canvas/panelMain true\n"
      // The next visit opens at the selector, where the completed package shows.
      "tap @Canvas/panelMain/bookButton\n"
      "wait 1s\n"
      "expect-active " + b + "getPackage1Button true\n"
      "key back\n"
      "expect-active @Canvas/panelMain true\n";
  std::string output;
  EXPECT_EQ(Run(script, output), 0) << output;
}

}  // namespace
}  // namespace glimmer
