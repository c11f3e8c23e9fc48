// The download panel drawn in each of its states on a phone and a tablet, in English and in
// Arabic. Set GLIMMER_SCREENSHOT_DIR to keep the pictures for a look.

#include "book/book_position.h"
#include "download_fixture.h"
#include "platform/graphics/picture.h"
#include "platform/sdl/renderer.h"

namespace glimmer::testing {
namespace {

using content::ServerFault;
using Kind = content::ServerFault::Kind;

// The language number goes to StartGame, while the two strings build both the picture's file name
// and the test's name, so they must keep to letters, digits and underscores, which is what gtest
// accepts in a test name.
struct Look {
  const char* device;
  int language;
  const char* languageName;
};

class DownloadScreensTest : public DownloadFixture, public ::testing::WithParamInterface<Look> {
 protected:
  // Runs two frames so that the change just made reaches the screen, then captures it. The colour
  // check runs with or without GLIMMER_SCREENSHOT_DIR; the variable only decides whether the
  // picture is kept.
  void Shoot(const std::string& state) {
    Frames(2);
    Picture picture = runtime_->renderer().Capture();
    if (const char* dir = std::getenv("GLIMMER_SCREENSHOT_DIR")) {
      fs::create_directories(dir);
      picture.SavePngFile(fs::path(dir) / (std::string("download-") + GetParam().device + "-" +
                                           GetParam().languageName + "-" + state + ".png"));
    }
    // A drawn panel, not an empty one: the backdrop, the bar or the button, the character.
    std::vector<std::uint32_t> colours;
    // Samples every ninth pixel both ways and keeps four bits a channel, so nearly equal shades
    // count once: (255, 128, 16) becomes 0xF81. More than 40 such keys must turn up, which a blank
    // or single-colour panel can't give.
    for (int y = 0; y < picture.Height(); y += 9) {
      for (int x = 0; x < picture.Width(); x += 9) {
        const Color32 c = picture.GetPixel(x, y);
        const std::uint32_t key = (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4);
        if (std::find(colours.begin(), colours.end(), key) == colours.end()) colours.push_back(key);
      }
    }
    EXPECT_GT(colours.size(), 40u) << state;
  }
  // The loading state leaves the back button disabled, so it is enabled by hand before going back.
  // Faults are cleared last, so each state sets up its own and the next download isn't held up by
  // an old one.
  void Leave() {
    packages().backButton->SetInteractable(true);
    game().BackFromDownload();
    Frames(1);
    server_->Server().ClearFaults();
  }
};

// All the states share one game and one server, so their order matters: the stalled and failing
// downloads come before the complete one, after which the package is on the device and the loading
// state can be reached.
TEST_P(DownloadScreensTest, EveryStateOfThePanel) {
  StartServer();
  StartGame(GetParam().device, GetParam().language);

  game().panelSettings->SetActive(true);
  BookPosition::BOOK_BUTTONS_READY = true;
  game().ShowPanelDownload(2);
  Frames(130);  // the invitation types itself out, a character a frame
  Shoot("question");
  game().DownloadNo();

  // With this file stalled the indicator can't move, which holds the panel at 0 for the picture.
  server_->Server().SetFault("AssetBundles", ServerFault{Kind::Stall, 0});
  AskForPackage(2);
  EXPECT_EQ(Indicator(), "0");
  Shoot("0-percent");
  Leave();

  // The stall lets the indicator leave 0 but keeps the download from finishing before the picture
  // is taken.
  server_->Server().SetFault("qx_corvils", ServerFault{Kind::Stall, 15000000});
  AskForPackage(2);
  ASSERT_TRUE(RunUntil([&] { return Indicator() != "0"; }));
  Shoot("mid-download");
  Leave();

  server_->Server().SetFault("qx_corvils_txt", ServerFault{Kind::NotFound});
  AskForPackage(2);
  ASSERT_TRUE(RunUntil([&] { return Failed(); }));
  Shoot("error");
  Leave();

  AskForPackage(2);
  // Waiting for either outcome makes a failed download stop here with its error line instead of
  // running out the wait.
  ASSERT_TRUE(RunUntil([&] { return Loaded() || Failed(); }));
  ASSERT_TRUE(Loaded()) << ErrorLine();
  Shoot("done");
  Leave();

  // From the folder now on the device: the loading state.
  BookPosition::BOOK_BUTTONS_READY = true;
  game().ShowPanelDownload(0);
  game().BackFromDownloadDefault();
  AskForPackage(2);
  // The panel can't be left while the package loads, hence the enabling in Leave.
  EXPECT_FALSE(packages().backButton->Interactable());
  // A single frame and a direct capture, not Shoot with its two frames and colour count, as the
  // loading state may be short.
  runtime_->RunFrame(*scene_, 1.0 / 60);
  if (const char* dir = std::getenv("GLIMMER_SCREENSHOT_DIR")) {
    runtime_->renderer().Capture().SavePngFile(fs::path(dir) / (std::string("download-") + GetParam().device + "-" +
                                                                 GetParam().languageName + "-loading.png"));
  }
  ASSERT_TRUE(RunUntil([&] { return Loaded() || Failed(); }));
  Leave();

  BookPosition::BOOK_BUTTONS_READY = true;
  game().ShowPanelDownload(0);
  Shoot("first-package");
}

INSTANTIATE_TEST_SUITE_P(Looks, DownloadScreensTest,
                         ::testing::Values(Look{"phone", 0, "english"}, Look{"phone", 29, "arabic"},
                                           Look{"tablet", 0, "english"}, Look{"tablet", 29, "arabic"}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                           // Gives names such as phone_arabic, so a failure tells which look
                           // broke.
                           return std::string(info.param.device) + "_" + info.param.languageName;
                         });

}  // namespace
}  // namespace glimmer::testing
