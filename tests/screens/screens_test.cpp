// Every screen of the game drawn headless on two devices, with the real content. Set
// GLIMMER_SCREENSHOT_DIR to keep the pictures for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "common/game_test_support.h"
#include "common/headless_game.h"
#include "game/game_manager.h"
#include "packages/package_manager.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/device_profile.h"
#include "platform/device/screen.h"
#include "platform/sdl/sdl_runtime.h"
#include "platform/store/preference_store.h"
#include "platform/ui/camera.h"
#include "platform/ui/image.h"
#include "scene/game_scene.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;

// Runs the real game scene in a headless runtime, once per device name, and judges the drawn
// frames by their colours and by the rectangles of the scene's objects. SetUp gives each case a
// fresh data directory and preference store, then starts the runtime and the scene and draws two
// frames. A test changes the game through its GameManager, calls Frames so that the change reaches
// the renderer, and reads the result with Shot and Variety. The preference store and the screen
// are static state shared by the process, so TearDown resets them for the next case.
class ScreensTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    Log::SetThreshold(LogLevel::Warning);
    // The random suffix keeps runs at the same time from sharing preferences or deleting each
    // other's directory.
    dataDir_ = fs::temp_directory_path() / ("glimmer-screens-" + std::to_string(std::random_device{}()));
    fs::create_directories(dataDir_);
    AppPaths::SetPersistentDataPath(dataDir_);
    // The store must be installed before Instance() is used, and both values are written before
    // the scene starts, so its controllers find them at start-up.
    PreferenceStore::Install(PreferenceStore::Open(dataDir_));
    PreferenceStore::Instance().SetInt("FirstRun", 1);
    PreferenceStore::Instance().SetInt("Coins", 12);
    std::string error;
    runtime_ = testing::StartHeadlessRuntime(GetParam(), dataDir_, &error);
    // A fatal failure here skips the test body, but TearDown still runs; resetting pointers that
    // are still null does no harm.
    ASSERT_TRUE(runtime_) << error;
    scene_ = std::make_unique<Scene>();
    controllers_ = testing::StartGameScene(*scene_);
    Frames(2);
  }
  void TearDown() override {
    // The reverse of the order in SetUp: the scene goes before the runtime that draws it, and the
    // preference store stays until both are gone.
    scene_.reset();
    runtime_.reset();
    PreferenceStore::Install(nullptr);
    Screen::Reset();
    // With an error code, a directory that can't be removed doesn't throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }

  // The step is a fixed 1/60 second, so what a frame does doesn't depend on how fast the machine
  // is.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime_->RunFrame(*scene_, 1.0 / 60);
  }
  // Captures without running a frame, so callers run Frames first. The device name in the file
  // name keeps the devices from overwriting each other's pictures.
  Picture Shot(const std::string& name) {
    Picture picture = runtime_->renderer().Capture();
    if (const char* dir = std::getenv("GLIMMER_SCREENSHOT_DIR")) {
      fs::create_directories(dir);
      picture.SavePngFile(fs::path(dir) / (GetParam() + "-" + name + ".png"));
    }
    return picture;
  }
  // How many distinct colours a region shows: a drawn screen has many, an empty one a few.
  static int Variety(const Picture& picture, Rect region) {
    std::vector<std::uint32_t> seen;
    // Reads every seventh pixel both ways: a region of 70 by 70 takes 10 x 10 = 100 reads.
    for (int y = static_cast<int>(region.y); y < region.y + region.height; y += 7) {
      for (int x = static_cast<int>(region.x); x < region.x + region.width; x += 7) {
        const Color32 c = picture.GetPixel(x, y);
        // Keeps the upper four bits of each channel, so slight shading doesn't count as new
        // colours: 200 and 207 both give 12, while 208 gives 13.
        const std::uint32_t key = (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4);
        if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
      }
    }
    return static_cast<int>(seen.size());
  }
  GameManager& game() { return *controllers_.gameManager; }

  fs::path dataDir_;
  std::unique_ptr<SdlRuntime> runtime_;
  std::unique_ptr<Scene> scene_;
  GameSceneControllers controllers_;
};

TEST_P(ScreensTest, TheMainMenuShowsTheStartPictureOfTheCurrentLevel) {
  const Picture menu = Shot("main-menu");
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  EXPECT_GT(Variety(menu, {0, 0, w, h}), 40);
  // The start picture sits above the middle of the screen and is a real illustration.
  EXPECT_GT(Variety(menu, {w * 0.2f, h * 0.55f, w * 0.6f, h * 0.12f}), 15);
}

// The menu's start picture fills the opening of its gold frame, whose border lies over the
// picture's edges: no strip of the backdrop shows between them.
TEST_P(ScreensTest, TheStartPictureFillsTheOpeningOfItsFrame) {
  SceneObject* frame = scene_->Find("Canvas/panelMain/startFrame");
  ASSERT_TRUE(frame);
  const Image* border = frame->Find("border")->GetComponent<Image>();
  // Fatal, since the next line follows these pointers.
  ASSERT_TRUE(border && border->sprite && border->sprite->picture);
  const Picture& art = *border->sprite->picture;
  // The opening: where the middle row and the middle column of the frame's art turn clear.
  auto clearSpan = [](int count, auto alphaAt) {
    // Walks inwards from both ends while the art is still opaque and returns a half-open span.
    // Alphas 255 255 0 0 0 255 give first 2 and last 4, so {2, 5}, three pixels long.
    int first = 0;
    while (first < count && alphaAt(first) > 0) ++first;
    int last = count - 1;
    while (last >= 0 && alphaAt(last) > 0) --last;
    return std::pair{first, last + 1};
  };
  const auto [left, right] = clearSpan(art.Width(), [&](int x) { return art.GetPixel(x, art.Height() / 2).a; });
  const auto [bottom, top] = clearSpan(art.Height(), [&](int y) { return art.GetPixel(art.Width() / 2, y).a; });
  // Art that is clear right to its edge would give 0 here, leaving no border to measure.
  ASSERT_GT(left, 0);
  ASSERT_LT(right, art.Width());
  const Rect f = border->Object().Transform().WorldRect();
  // Art pixels to world units, for art stretched evenly over the border. Art 200 wide drawn 400
  // wide at x 50 has sx 2; clear columns 20 to 180 then give an opening at x 90, 320 wide.
  const float sx = f.width / art.Width(), sy = f.height / art.Height();
  const Rect opening{f.x + left * sx, f.y + bottom * sy, (right - left) * sx, (top - bottom) * sy};
  const Rect picture = frame->Find("startImage")->Transform().WorldRect();
  EXPECT_LE(picture.x, opening.x);
  EXPECT_LE(picture.y, opening.y);
  EXPECT_GE(picture.x + picture.width, opening.x + opening.width);
  EXPECT_GE(picture.y + picture.height, opening.y + opening.height);
  // ...and ends under the border, inside the frame's outer edge.
  EXPECT_GT(picture.x, f.x);
  EXPECT_LT(picture.x + picture.width, f.x + f.width);
  // The border is drawn after the picture, over it.
  EXPECT_LT(frame->Find("startImage")->SiblingIndex(), border->Object().SiblingIndex());
}

TEST_P(ScreensTest, TheLevelScreenShowsBothPicturesAndCirclesAFind) {
  game().NextLevel();
  Frames(3);
  const Picture before = Shot("level");
  const Rect diff = game().diffCamera->PixelRect();
  const Rect org = game().orgCamera->PixelRect();
  EXPECT_GT(Variety(before, diff), 20);
  EXPECT_GT(Variety(before, org), 20);
  // Here y grows upwards, so this compares the top of the changed picture with the bottom of the
  // original. The extra 1 allows for rounding where they meet.
  EXPECT_LT(diff.y + diff.height, org.y + 1) << "the original is above the changed picture";

  // The target of difference 1 lies over difference 1 on screen: finding it draws a ring there.
  const Vector2 centre = game().diffCamera->WorldToScreenPoint(game().diffButton[0]->Transform().WorldPosition());
  EXPECT_TRUE(diff.Contains(centre));
  // Differences are numbered from 1 but diffButton from 0, so this is the one under diffButton[0].
  game().DiffFound(1);
  Frames(3);
  const Picture after = Shot("level-found");
  int changed = 0;
  // 21 steps each way make 441 samples around the centre, of which more than 20 must have changed.
  for (int dx = -40; dx <= 40; dx += 4) {
    for (int dy = -40; dy <= 40; dy += 4) {
      if (!(after.GetPixel(static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy) ==
            before.GetPixel(static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy))) {
        ++changed;
      }
    }
  }
  EXPECT_GT(changed, 20) << "a ring and a sparkle appear at the difference";
}

TEST_P(ScreensTest, DialogsAndPanelsDraw) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing and get the manager
    // as an argument.
    void (*open)(GameManager&);
  };
  const Case cases[] = {
      {"shop", [](GameManager& g) { g.Shop(0); }},
      {"info", [](GameManager& g) { g.Info(); }},
      {"quit", [](GameManager& g) { g.Quit(); }},
      {"start-over", [](GameManager& g) { g.Info(); g.StartOver(); }},
      {"completion", [](GameManager& g) { g.NextLevel(); g.panelHint->SetActive(true); }},
      {"award", [](GameManager& g) { g.SetAchievementType(10); }},
  };
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open(game());
    Frames(4);
    EXPECT_GT(Variety(Shot(c.name), {0, 0, w, h}), 30);
    // The cases share one scene. A panel left open would lend its colours to the next case, which
    // could then pass without drawing its own.
    for (SceneObject* panel : {game().panelShop, game().panelInfo, game().panelConfirmQuit, game().panelStartOver,
                               game().panelHint, game().achiAward, game().panelGame}) {
      panel->SetActive(false);
    }
    game().panelMain->SetActive(true);
  }
}

// The names reach StartHeadlessRuntime through GetParam, so the four tests make twelve cases.
INSTANTIATE_TEST_SUITE_P(Devices, ScreensTest, ::testing::Values("phone", "notch", "tablet"));

}  // namespace
}  // namespace glimmer
