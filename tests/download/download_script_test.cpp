// The real program, played through its buttons by a script: from the book's package selector to
// a level of the downloaded package, and a restart that keeps it.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "common/running_package_server.h"
#include "platform/store/preference_store.h"

namespace glimmer::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBook = "@Canvas/panelSettings/bookPlacement/bookButtons/";

class DownloadScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("glimmer-download-script-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "data");
    const char* shots = std::getenv("GLIMMER_SCREENSHOT_DIR");
    shots_ = shots ? fs::path(shots) : root_ / "shots";
    fs::create_directories(shots_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Runs the script against the server; the exit status and everything the program said.
  int Run(const std::string& script, const std::string& baseAddress, std::string& output) {
    std::ofstream(root_ / "settings.json") << "{\"packageServerBaseAddress\": \"" << baseAddress << "\"}";
    std::ofstream(root_ / "script.txt") << script;
    const fs::path log = root_ / "output.txt";
    const std::string command = std::string("'") + GLIMMER_PROGRAM + "' --headless --data-dir '" +
                                (root_ / "data").string() + "' --settings '" + (root_ / "settings.json").string() +
                                "' --device phone --script '" + (root_ / "script.txt").string() + "' > '" +
                                log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    output.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Shot(const std::string& name) { return "screenshot " + (shots_ / ("script-" + name + ".png")).string() + "\n"; }

  fs::path root_;
  fs::path shots_;
};

TEST_F(DownloadScriptTest, APlayerDownloadsAPackageFromTheBookPlaysItAndKeepsIt) {
  RunningPackageServer server(fs::path(GLIMMER_DEFAULT_SERVER_DIR));
  ASSERT_TRUE(server.Running()) << server.Error();
  const std::string b = kBook;
  const std::string firstRun =
      "tap @Canvas/welcomeScreen/box/okButton\n"
      "wait 5f\n"
      "tap @Canvas/panelMain/bookButton\n"
      "wait 2s\n"
      "tap " + b + "goToAchievemetsButton\n"
      "wait 1s\n"
      "tap " + b + "listNextButton\n"
      "wait 1s\n"
      "key back\n"  // the book's introduction to its package page
      "expect-active " + b + "getPackage2Button true\n" +
      Shot("selector") +
      "tap " + b + "getPackage2Button\n"
      "expect-active @Canvas/downloadDialog true\n"
      "wait 2s\n" +
      Shot("question") +
      "tap @Canvas/downloadDialog/box/downloadYesButton\n"
      "expect-active @Canvas/downloadDialog false\n"
      "expect-active @Canvas/panelDownload true\n"
      "expect-active @Canvas/panelDownload/downloadPlayButton false\n"
      // The three files arrive and the picture bundle loads in real time, however long the frames.
      "wait-for @Canvas/panelDownload/downloadPlayButton 120s\n" +
      Shot("ready") +
      "expect-active @Canvas/panelDownload/downloadPlayButton true\n"
      "expect-pref ACTIVE_PACKAGE 0\n"  // activated when the panel closes
      "tap @Canvas/panelDownload/downloadPlayButton\n"
      "wait 1.5s\n"
      "expect-active @Canvas/panelDownload false\n"
      "expect-active @Canvas/panelGame true\n"
      "expect-pref ACTIVE_PACKAGE 2\n" +
      Shot("level") +
      // The first difference of package 2's first level, found where its description puts it.
      "tap @difference/differencePosition/differenceScale/differencePicture/diffButton1\n"
      "expect-pref qx_corvils0 1\n"
      "tap @Canvas/panelGame/topBar/bookButton\n"
      "wait 2s\n" +
      Shot("book") +
      "expect-active @Canvas/panelSettings true\n";
  std::string output;
  ASSERT_EQ(Run(firstRun, server.BaseAddress(), output), 0) << output;
  for (const char* file : {"AssetBundles", "qx_corvils_txt", "qx_corvils"}) {
    EXPECT_TRUE(fs::exists(root_ / "data/qx_corvils" / file)) << file;
  }
  EXPECT_FALSE(fs::exists(root_ / "data/qx_corvils.download"));

  // A restart, with the server gone: the package is on the device and stays the active one.
  server.Server().Stop();
  const std::string secondRun =
      "wait 5f\n"
      "expect-pref ACTIVE_PACKAGE 2\n"
      "expect-pref qx_corvils0 1\n"
      "tap @Canvas/panelMain/playButton\n"
      "wait 1.5s\n"
      "expect-active @Canvas/panelGame true\n" +
      Shot("after-restart") +
      "tap @difference/differencePosition/differenceScale/differencePicture/diffButton2\n"
      "expect-pref qx_corvils0 3\n";
  ASSERT_EQ(Run(secondRun, "http://127.0.0.1:9/", output), 0) << output;
}

}  // namespace
}  // namespace glimmer::testing
