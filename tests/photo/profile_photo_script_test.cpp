// The real program takes a profile photo with the test camera through the book's buttons, and
// a second start shows the same photo on the profile page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "platform/graphics/picture.h"
#include "platform/store/preference_store.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;

const std::string kButtons = "@Canvas/panelSettings/bookPlacement/bookButtons/";

class ProfilePhotoScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("glimmer-photo-script-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "data");
    std::ofstream(root_ / "settings.json") << R"({"camera": "test"})";
    auto store = PreferenceStore::Open(root_ / "data");
    ASSERT_TRUE(store);
    store->SetInt("FirstRun", 1);
    store->Save();
  }
  void TearDown() override {
    // A failure keeps the screenshots to look at.
    if (HasFailure()) {
      std::cerr << "screenshots kept in " << root_.string() << "\n";
      return;
    }
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  int Run(const std::string& script, std::string& output) {
    const fs::path file = root_ / "script.txt";
    std::ofstream(file) << script;
    const fs::path log = root_ / "output.txt";
    const std::string command = std::string("'") + GLIMMER_PROGRAM + "' --headless --settings '" +
                                (root_ / "settings.json").string() + "' --data-dir '" + (root_ / "data").string() +
                                "' --device phone --script '" + file.string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    output.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Shot(const std::string& name) const { return (root_ / (name + ".png")).string(); }
  Picture Load(const std::string& name) const {
    auto picture = Picture::LoadPngFile(Shot(name));
    EXPECT_TRUE(picture) << name;
    return picture ? *picture : Picture(0, 0);
  }

  fs::path root_;
};

const std::string kOpenProfile =
    "wait 5f\n"
    "tap @Canvas/panelMain/bookButton\n"
    "wait 2s\n"
    "tap " + kButtons + "goToProfileButton\n"
    "wait 1s\n"
    "expect-active " + kButtons + "tvOnOffButton true\n"
    "expect-active " + kButtons + "cameraSnapshotButton true\n";

TEST_F(ProfilePhotoScriptTest, ASnapshotOfTheTestCameraIsStoredAndShownAgainAfterARestart) {
  std::string output;
  const std::string first = kOpenProfile + "screenshot " + Shot("before") +
                            "\n"
                            "tap " + kButtons + "tvOnOffButton\n"
                            // The camera gives frames in real time and a headless run goes faster, so a busy machine
                            // may take many frames of game time for the first one.
                            "wait-for " + kButtons + "tvOnOffButton/tvScreen/previewParent/preview 600s\n"
                            "wait 4s\n"
                            "screenshot " + Shot("on") +
                            "\n"
                            "tap " + kButtons + "cameraSnapshotButton\n"
                            "wait 4s\n"
                            "tap " + kButtons + "tvOnOffButton\n"
                            "wait 1s\n"
                            "screenshot " + Shot("after") +
                            "\n"
                            // Leafing on switches the camera off and hides the television.
                            "tap " + kButtons + "listNextButton\n"
                            "wait 1s\n"
                            "expect-active " + kButtons + "tvOnOffButton false\n";
  ASSERT_EQ(Run(first, output), 0) << output;

  const auto stored = Picture::LoadPngFile(root_ / "data" / "bookProfileImage");
  ASSERT_TRUE(stored) << output;
  EXPECT_EQ(stored->Width(), 138);
  EXPECT_EQ(stored->Height(), 100);
  std::ifstream file(root_ / "data" / "bookProfileImage", std::ios::binary);
  char signature[8] = {};
  file.read(signature, 8);
  EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  ASSERT_EQ(Run(kOpenProfile + "screenshot " + Shot("again") + "\n", output), 0) << output;

  const Picture before = Load("before"), on = Load("on"), after = Load("after"), again = Load("again");
  ASSERT_EQ(before.Width(), again.Width());
  ASSERT_EQ(before.Height(), again.Height());
  // The television's screen: where the live preview changed the page strongly and the photo
  // changed it too (button highlights, twinkling stars and fireflies change little or elsewhere).
  const auto apart = [](Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
  };
  long screen = 0;
  double restartDistance = 0, photoDistance = 0;
  for (int y = 0; y < before.Height(); ++y) {
    for (int x = 0; x < before.Width(); ++x) {
      const Color32 clean = before.GetPixel(x, y);
      if (apart(on.GetPixel(x, y), clean) <= 40 || after.GetPixel(x, y) == clean) continue;
      ++screen;
      restartDistance += apart(again.GetPixel(x, y), after.GetPixel(x, y));
      photoDistance += apart(again.GetPixel(x, y), clean);
    }
  }
  ASSERT_GT(screen, 20000) << "the preview and the photo show on the profile page";
  restartDistance /= static_cast<double>(screen);
  photoDistance /= static_cast<double>(screen);
  // After the restart the screen shows the photo (far from the empty screen) and the same photo
  // as before (the book may lie a fraction of a pixel elsewhere, which moves the edges).
  EXPECT_GT(photoDistance, 40);
  EXPECT_LT(restartDistance * 3, photoDistance) << restartDistance << " against " << photoDistance;
}

}  // namespace
}  // namespace glimmer
