// The real game scene on the notched phone, the tablet and the plain phone: every panel's
// buttons, labels and pictures lie inside the screen's safe area, also after the screen changes
// while the game runs. Set GLIMMER_SCREENSHOT_DIR to keep each panel's picture with the safe area
// outlined over it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "common/game_test_support.h"
#include "common/headless_game.h"
#include "book/book_position.h"
#include "app/game_script.h"
#include "app/script_player.h"
#include "game/game_manager.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/device/device_profile.h"
#include "platform/device/screen.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/ui/quad_source.h"
#include "platform/graphics/picture.h"
#include "platform/sdl/sdl_runtime.h"
#include "platform/sdl/text_label_rasterizer.h"
#include "platform/store/preference_store.h"
#include "platform/text/text_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "presentation/notched_devices_support.h"
#include "scene/game_scene.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;

// Every panel a player can reach, by its name under the canvas.
constexpr const char* kPanels[] = {
    "panelMain",          "panelInfo",         "panelShop",         "panelFlags",
    "panelMenuThumbs",    "panelSettings",     "panelDownload",     "panelDownloadDefault",
    "panelConfirmQuit",   "panelStartOver",    "welcomeScreen",     "downloadDialog",
    "bookIntro",          "achiAward",         "panelRateBox",      "panelRateBoxStart",
    "panelNotification",  "panelSignIn",       "panelLeaderboard",  "panelAchievements",
    "panelRewardedVideo",
};

class SafeAreaSceneTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    Log::SetThreshold(LogLevel::Warning);
    dataDir_ = fs::temp_directory_path() / ("glimmer-safe-area-" + std::to_string(std::random_device{}()));
    fs::create_directories(dataDir_);
    AppPaths::SetPersistentDataPath(dataDir_);
    PreferenceStore::Install(PreferenceStore::Open(dataDir_));
    PreferenceStore::Instance().SetInt("FirstRun", 1);
    std::string error;
    runtime_ = testing::StartHeadlessRuntime(GetParam(), dataDir_, &error);
    ASSERT_TRUE(runtime_) << error;
    scene_ = std::make_unique<Scene>();
    game_ = testing::StartGameScene(*scene_).gameManager;
    Frames(2);
  }
  void TearDown() override {
    scene_.reset();
    runtime_.reset();
    PreferenceStore::Install(nullptr);
    Screen::Reset();
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime_->RunFrame(*scene_, 1.0 / 60);
  }

  // Shows one panel alone, as the navigation leaves it. The book is opened as the main menu's
  // button opens it, and given the time to slide into place.
  SceneObject& ShowOnly(const std::string& name) {
    SceneObject* canvas = scene_->Find("Canvas");
    const bool book = name == "panelSettings";
    for (const auto& child : canvas->Children()) child->SetActive(child->Name() == (book ? "panelMain" : name));
    if (book) {
      game_->Settings(0);
      for (int i = 0; i < 300 && !BookPosition::BOOK_BUTTONS_READY; ++i) Frames(1);
      EXPECT_TRUE(BookPosition::BOOK_BUTTONS_READY) << "the book reaches its place";
    }
    SceneObject* panel = canvas->Find(name);
    EXPECT_TRUE(panel) << name;
    return *panel;
  }

  static bool Inside(Rect r, Rect safe, float slack) {
    return r.x >= safe.x - slack && r.y >= safe.y - slack && r.x + r.width <= safe.x + safe.width + slack &&
           r.y + r.height <= safe.y + safe.height + slack;
  }
  // The box around every part picture of the character's current pose, in screen pixels.
  static Rect DrawnBounds(const SkeletonAnimation& character) {
    std::vector<DrawQuad> quads;
    character.CollectQuads(quads);
    if (quads.empty()) return {};
    float x0 = quads[0].corners[0].x, y0 = quads[0].corners[0].y, x1 = x0, y1 = y0;
    for (const DrawQuad& quad : quads) {
      for (const Vector2& corner : quad.corners) {
        x0 = std::min(x0, corner.x);
        y0 = std::min(y0, corner.y);
        x1 = std::max(x1, corner.x);
        y1 = std::max(y1, corner.y);
      }
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  // Where a label's text leaves ink, in screen pixels from the lower-left corner, drawn as the
  // renderer draws it; empty for a label without ink.
  static Rect InkOf(const TextLabel& label) {
    const Rect box = label.Object().Transform().WorldRect();
    const Rect local = label.Object().Transform().LocalRect();
    if (local.width <= 0 || box.width <= 0) return {};
    auto rendered = TextRenderer::Instance().Render(TextLabelRasterizer::RequestFor(label, box.width / local.width));
    if (!rendered || rendered->ink.width <= 0 || rendered->boxWidth <= 0 || rendered->boxHeight <= 0) return {};
    const float sx = box.width / static_cast<float>(rendered->boxWidth);
    const float sy = box.height / static_cast<float>(rendered->boxHeight);
    return {box.x + rendered->ink.x * sx, box.y + rendered->ink.y * sy, rendered->ink.width * sx,
            rendered->ink.height * sy};
  }

  // Each shown button, label with words and picture of the panel's content that reaches
  // outside the safe area, by path.
  static std::vector<std::string> Outside(const SceneObject& panel) {
    const Rect safe = Screen::safeArea();
    constexpr float kSlack = 0.5f;  // rounding of the canvas scale
    std::vector<std::string> outside;
    auto check = [&](const SceneObject& object) {
      if (!object.ActiveInHierarchy()) return;
      const Rect r = object.Transform().WorldRect();
      if (r.x < safe.x - kSlack || r.y < safe.y - kSlack || r.x + r.width > safe.x + safe.width + kSlack ||
          r.y + r.height > safe.y + safe.height + kSlack) {
        outside.push_back(object.Path());
      }
    };
    std::vector<Button*> buttons;
    panel.GetComponentsInChildren(buttons);
    for (const Button* button : buttons) check(button->Object());
    std::vector<TextLabel*> labels;
    panel.GetComponentsInChildren(labels);
    for (const TextLabel* label : labels) {
      if (!label->text.empty()) check(label->Object());
    }
    // The guide character as drawn now: the box around its parts' pictures.
    std::vector<SkeletonAnimation*> characters;
    panel.GetComponentsInChildren(characters);
    for (const SkeletonAnimation* character : characters) {
      if (character->IsActiveAndEnabled() && !Inside(DrawnBounds(*character), safe, kSlack)) {
        outside.push_back(character->Object().Path() + " (as drawn)");
      }
    }
    // Pictures of content: everything under "SafeArea" with a picture to show.
    for (const auto& child : panel.Children()) {
      if (child->Name() != NotchedDevicesSupport::kSafeAreaName) continue;
      std::vector<Image*> images;
      child->GetComponentsInChildren(images);
      for (const Image* image : images) {
        if (image->sprite && image->Enabled()) check(image->Object());
      }
    }
    return outside;
  }

  void Shot(const std::string& name, const std::string& screen = "") {
    const char* dir = std::getenv("GLIMMER_SCREENSHOT_DIR");
    if (!dir) return;
    Picture picture = runtime_->renderer().Capture();
    const Rect safe = Screen::safeArea();
    const Color32 red{255, 0, 0, 255};
    for (int t = 0; t < 3; ++t) {
      const int x0 = static_cast<int>(safe.x) + t, x1 = static_cast<int>(safe.x + safe.width) - 1 - t;
      const int y0 = static_cast<int>(safe.y) + t, y1 = static_cast<int>(safe.y + safe.height) - 1 - t;
      for (int x = x0; x <= x1; ++x) {
        picture.SetPixel(x, y0, red);
        picture.SetPixel(x, y1, red);
      }
      for (int y = y0; y <= y1; ++y) {
        picture.SetPixel(x0, y, red);
        picture.SetPixel(x1, y, red);
      }
    }
    fs::create_directories(dir);
    picture.SavePngFile(fs::path(dir) / ("safe-" + (screen.empty() ? GetParam() : screen) + "-" + name + ".png"));
  }

  // Plays a script on the running game, as --script does, to its end.
  void Play(const std::string& text) {
    std::string error;
    auto script = GameScript::Parse(text, error);
    ASSERT_TRUE(script) << error;
    ScriptPlayer player(std::move(*script));
    for (int frame = 0; frame < 3000; ++frame) {
      const ScriptPlayer::Step step = player.Advance(*scene_, *runtime_);
      ASSERT_NE(step, ScriptPlayer::Step::Failed) << player.Failure();
      if (step != ScriptPlayer::Step::RunFrame) return;
      runtime_->RunFrame(*scene_, 1.0 / 60);
      player.FrameDone(1.0 / 60);
    }
    FAIL() << "the script did not end";
  }

  // The level screen's two pictures are drawn inside the safe area, and so are its bars.
  void ExpectLevelScreenInside(const std::string& screen) {
    const Rect safe = Screen::safeArea();
    for (const Camera* camera : {game_->diffCamera, game_->orgCamera}) {
      const Rect r = camera->PixelRect();
      EXPECT_TRUE(r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f && r.x + r.width <= safe.x + safe.width + 0.5f &&
                  r.y + r.height <= safe.y + safe.height + 0.5f)
          << camera->Object().Name() << " on " << screen;
    }
    EXPECT_EQ(Outside(*game_->panelGame), std::vector<std::string>{}) << screen;
  }

  fs::path dataDir_;
  std::unique_ptr<SdlRuntime> runtime_;
  std::unique_ptr<Scene> scene_;
  GameManager* game_ = nullptr;
};

TEST_P(SafeAreaSceneTest, EveryPanelKeepsItsContentInsideTheSafeArea) {
  for (const char* name : kPanels) {
    SCOPED_TRACE(name);
    SceneObject& panel = ShowOnly(name);
    Frames(3);
    EXPECT_EQ(Outside(panel), std::vector<std::string>{});
    Shot(name);
  }
}

// The completion panel opens over the level screen: its papyrus, buttons, stars and character
// keep inside the safe area on every screen, the window's widest and tallest shapes too, and on a
// phone whose cut-out is far deeper than the profiles', where every other panel keeps inside too.
TEST_P(SafeAreaSceneTest, TheCompletionPanelKeepsItsContentInsideTheSafeArea) {
  game_->NextLevel();
  Frames(60);
  auto expectInside = [&](const std::string& screen) {
    SCOPED_TRACE(screen);
    ShowOnly("panelGame");
    game_->panelHint->SetActive(true);
    Frames(3);
    EXPECT_EQ(Outside(*game_->panelHint), std::vector<std::string>{});
    // The papyrus and the stars, wherever the panel keeps them.
    const Rect safe = Screen::safeArea();
    for (const char* part : {"papyrus", "papyrus/stars/star1", "papyrus/stars/star2", "papyrus/stars/star3"}) {
      const SceneObject* object = game_->panelHint->Find(part);
      ASSERT_TRUE(object) << part;
      const Rect r = object->Transform().WorldRect();
      EXPECT_TRUE(Inside(r, safe, 0.5f)) << part << " at " << r.x << ".." << r.x + r.width << " x " << r.y << ".."
                                         << r.y + r.height << ", safe " << safe.x << ".." << safe.x + safe.width
                                         << " x " << safe.y << ".." << safe.y + safe.height;
    }
    Shot("panelHint", screen);
  };
  expectInside(GetParam());
  for (const auto& [width, height] : {std::pair{900, 600}, std::pair{400, 1000}}) {
    runtime_->ResizeWindow(width, height);
    Frames(2);
    expectInside(GetParam() + "-window-" + std::to_string(width) + "x" + std::to_string(height));
  }
  // A cut-out 700 pixels deep at the top: content centred on the screen rather than on its safe
  // area reaches into it. The same from any first screen, so once.
  if (GetParam() != "notch") return;
  runtime_->SwitchDevice(DeviceProfile{"deepNotch", 1080, 2340, Rect{0, 60, 1080, 2340 - 700 - 60}});
  Frames(2);
  expectInside(GetParam() + "-deep-notch");
  for (const char* name : kPanels) {
    SCOPED_TRACE(std::string(name) + " with the deep cut-out");
    EXPECT_EQ(Outside(ShowOnly(name)), std::vector<std::string>{});
    Frames(1);
  }
}

TEST_P(SafeAreaSceneTest, ASwitchOfDeviceReLaysEveryPanelWithoutARestart) {
  int resolutionEvents = 0;
  NotchedDevicesSupport::onResolutionChange.push_back([&] { ++resolutionEvents; });
  // Every panel has been shown once on the first screen.
  for (const char* name : kPanels) {
    ShowOnly(name);
    Frames(1);
  }
  const std::string other = GetParam() == "notch" ? "tablet" : "notch";
  runtime_->SwitchDevice(*DeviceProfile::Find(other));
  Frames(1);
  EXPECT_EQ(resolutionEvents, 1);
  for (const char* name : kPanels) {
    SCOPED_TRACE(std::string(name) + " on " + other);
    EXPECT_EQ(Outside(ShowOnly(name)), std::vector<std::string>{});
    Frames(1);
    EXPECT_EQ(runtime_->renderer().Capture().Height(), Screen::height()) << "the frame is drawn at the new size";
    Shot(name, GetParam() + "-to-" + other);
  }
}

// The guide character moves its arms and turns as it plays its animations: on every screen, each
// pose of a whole round of them stays inside the safe area.
TEST_P(SafeAreaSceneTest, TheGuideCharacterStaysInsideTheSafeAreaThroughItsAnimations) {
  for (const char* name : {"panelInfo", "bookIntro", "panelDownload", "panelRateBox", "panelRateBoxStart", "panelHint"}) {
    SCOPED_TRACE(name);
    // The completion panel lies inside the level screen.
    const bool completion = std::string(name) == "panelHint";
    SceneObject& panel = completion ? *game_->panelHint : ShowOnly(name);
    if (completion) {
      ShowOnly("panelGame");
      panel.SetActive(true);
    }
    std::vector<SkeletonAnimation*> characters;
    panel.GetComponentsInChildren(characters);
    ASSERT_FALSE(characters.empty());
    // The game cheers once on the completion panel before the character stands idle.
    if (completion) characters.front()->SetAnimation(0, "Play screen", false);
    Rect reach = DrawnBounds(*characters.front());
    // The info panel's round (its animation, the welcome, the wait of 5 s) is the longest.
    for (int frame = 0; frame < 12 * 60; ++frame) {
      scene_->Tick(1.0 / 60);
      const Rect pose = DrawnBounds(*characters.front());
      const float x1 = std::max(reach.x + reach.width, pose.x + pose.width);
      const float y1 = std::max(reach.y + reach.height, pose.y + pose.height);
      reach.x = std::min(reach.x, pose.x);
      reach.y = std::min(reach.y, pose.y);
      reach.width = x1 - reach.x;
      reach.height = y1 - reach.y;
    }
    EXPECT_TRUE(Inside(reach, Screen::safeArea(), 0.5f))
        << "reaches " << reach.x << ".." << reach.x + reach.width << " x " << reach.y << ".." << reach.y + reach.height;
    // She stands beside what the player taps and reads, not over it (on the info panel her hand
    // points into its picture, which has neither): its buttons, and the ink of its texts.
    std::vector<std::pair<std::string, Rect>> covered;
    std::vector<Button*> buttons;
    panel.GetComponentsInChildren(buttons);
    for (const Button* button : buttons) {
      if (button->Object().ActiveInHierarchy()) covered.emplace_back(button->Object().Path(), button->Object().Transform().WorldRect());
    }
    std::vector<TextLabel*> labels;
    panel.GetComponentsInChildren(labels);
    for (const TextLabel* label : labels) {
      if (label->Object().ActiveInHierarchy() && !label->text.empty()) covered.emplace_back(label->Object().Path(), InkOf(*label));
    }
    for (const auto& [path, r] : covered) {
      if (r.width <= 0) continue;
      const bool apart = reach.x + reach.width <= r.x || r.x + r.width <= reach.x || reach.y + reach.height <= r.y ||
                         r.y + r.height <= reach.y;
      EXPECT_TRUE(apart) << "she covers " << path << " at " << r.x << ".." << r.x + r.width << " x " << r.y << ".."
                         << r.y + r.height << "; she reaches " << reach.x << ".." << reach.x + reach.width << " x "
                         << reach.y << ".." << reach.y + reach.height;
    }
  }
}

// The window dragged to the widest and to the tallest shape the game takes: every panel, the level
// screen included, is laid out for the reshaped screen (the notch and the bar keep their pixels).
TEST_P(SafeAreaSceneTest, AResizedWindowReLaysEveryPanel) {
  game_->NextLevel();
  Frames(60);
  for (const auto& [width, height] : {std::pair{900, 600}, std::pair{400, 1000}}) {
    runtime_->ResizeWindow(width, height);
    Frames(1);
    const std::string screen = GetParam() + "-window-" + std::to_string(width) + "x" + std::to_string(height);
    ShowOnly("panelGame");
    Frames(1);
    ExpectLevelScreenInside(screen);
    Shot("panelGame", screen);
    for (const char* name : kPanels) {
      SCOPED_TRACE(std::string(name) + " on " + screen);
      EXPECT_EQ(Outside(ShowOnly(name)), std::vector<std::string>{});
      Frames(1);
      Shot(name, screen);
    }
  }
}

// The device changes on the main menu before the level screen was ever shown; the first level
// then shown keeps inside the new screen's safe area.
TEST_P(SafeAreaSceneTest, ALevelScreenFirstShownAfterASwitchKeepsInsideTheNewSafeArea) {
  const std::string other = GetParam() == "tablet" ? "notch" : "tablet";
  Play("device " + other + "\nwait 2f\ntap @Canvas/panelMain/playButton\nwait 1.5s\nexpect-active @Canvas/panelGame true\n");
  ExpectLevelScreenInside(other);
  Shot("panelGame", GetParam() + "-first-level-on-" + other);
}

// A player goes through the panels by their buttons, the device changes in the middle of the run
// (the portrait phone becomes the tablet), and the same round finds every panel laid out for the
// new screen: nothing of their content crosses its safe area, and the frames have its size.
TEST_P(SafeAreaSceneTest, APlayerFindsEveryPanelReLaidAfterTheDeviceChangesMidRun) {
  const std::string other = GetParam() == "tablet" ? "notch" : "tablet";
  // Each step's script ends on the panel named beside it.
  const std::pair<const char*, const char*> round[] = {
      {"panelMain", "wait 2f\n"},
      {"panelInfo", "tap @Canvas/panelMain/menuButtons/infoButton\n"},
      {"panelShop", "tap @Canvas/panelInfo/infoButtons/backButton\ntap @Canvas/panelMain/menuButtons/shopButton\n"},
      {"panelFlags", "tap @Canvas/panelShop/bottomBar/backButton\ntap @Canvas/panelMain/languageButton\n"},
      {"panelConfirmQuit", "tap @Canvas/panelFlags/topBar/backButton\ntap @Canvas/panelMain/menuButtons/quitButton\n"},
      {"panelSettings", "tap @Canvas/panelConfirmQuit/dialog/noButton\ntap @Canvas/panelMain/bookButton\nwait 2s\n"},
      {"panelGame", "tap @Canvas/panelSettings/topBar/backButton\nwait 1s\ntap @Canvas/panelMain/playButton\nwait 1.5s\n"},
      {"panelMenuThumbs", "tap @Canvas/panelGame/topBar/thumbsButton\nwait 0.5s\n"},
      {"panelMain", "tap @Canvas/panelMenuThumbs/topBar/backButton\nwait 0.5s\ntap @Canvas/panelGame/topBar/smallMenuButton\n"
                    "wait 0.5s\n"},
  };
  for (const std::string& screen : {GetParam(), other}) {
    if (screen == other) Play("device " + other + "\n");
    ASSERT_EQ(Screen::profileName(), screen);
    for (const auto& [panelName, steps] : round) {
      SCOPED_TRACE(std::string(panelName) + " on " + screen);
      Play(std::string(steps) + "expect-active @Canvas/" + panelName + " true\n");
      if (std::string(panelName) == "panelGame") {
        ExpectLevelScreenInside(screen);
      } else {
        EXPECT_EQ(Outside(*scene_->Find(std::string("Canvas/") + panelName)), std::vector<std::string>{});
      }
      const Picture frame = runtime_->renderer().Capture();
      EXPECT_EQ(frame.Width(), Screen::width());
      EXPECT_EQ(frame.Height(), Screen::height());
      Shot(panelName, "run-" + GetParam() + "-on-" + screen);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, SafeAreaSceneTest, ::testing::Values("notch", "tablet", "phone"));

}  // namespace
}  // namespace glimmer
