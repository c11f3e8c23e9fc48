// The pictures of panels hidden at the start come with their first show (or decoded ahead on the
// worker pool), never doubled, and a picture given meanwhile is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <atomic>
#include <thread>

#include "platform/assets/packaged_resources.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/worker_pool.h"
#include "platform/graphics/picture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "scene/pictures_on_first_show.h"
#include "scene/scene_kit.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;

SceneObject& MakeCanvas(Scene& scene) {
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>().FitToScreen(1080, 1920);
  return canvas;
}

TEST(PicturesOnFirstShowTest, AHiddenPanelsPicturesComeWithItsFirstShow) {
  Scene scene;
  SceneObject& canvas = MakeCanvas(scene);
  SceneObject& shown = kit::Panel(canvas, "shown", true);
  Image& atOnce = kit::MakeImage(shown, "icon", "Sprites/UI/dialog", {0, 0}, {10, 10});
  SceneObject& hidden = kit::Panel(canvas, "hidden", false);
  Image& backdrop = kit::Backdrop(hidden, "background", "Sprites/UI/menuBackground");
  Image& later = kit::MakeImage(kit::Node(hidden, "box"), "Sprites/UI/dialog");
  Image& given = kit::MakeImage(hidden, "given", "Sprites/UI/panel", {0, 0}, {10, 10});
  ASSERT_TRUE(atOnce.sprite) << "a shown panel's picture is loaded at once";
  EXPECT_FALSE(later.sprite);
  EXPECT_FALSE(backdrop.sprite);

  scene.Start();
  EXPECT_FALSE(later.sprite) << "the panel is not shown yet";
  const auto own = Sprite::FromPicture(std::make_shared<Picture>(2, 2));
  given.sprite = own;

  hidden.SetActive(true);
  ASSERT_TRUE(later.sprite);
  EXPECT_EQ(later.sprite->picture, atOnce.sprite->picture) << "one picture for one path";
  EXPECT_EQ(given.sprite, own) << "a picture given before the show is kept";
  ASSERT_TRUE(backdrop.sprite);
  const Vector2 size = backdrop.Object().Transform().sizeDelta;
  EXPECT_NEAR(size.x / size.y, backdrop.sprite->region.width / backdrop.sprite->region.height, 0.01)
      << "the backdrop is fitted to its picture's shape once it has it";
  const Vector2 room = hidden.Transform().Size();
  EXPECT_TRUE(size.x >= room.x - 0.5f && size.y >= room.y - 0.5f) << "it covers the whole panel";

  const auto first = later.sprite;
  hidden.SetActive(false);
  hidden.SetActive(true);
  EXPECT_EQ(later.sprite, first) << "loaded once, on the first show";
  // A panel made after its parent's first show loads at once.
  EXPECT_TRUE(kit::MakeImage(hidden, "new", "Sprites/UI/dialog", {0, 0}, {10, 10}).sprite);
}

// Decoded ahead, the pictures no longer need their files when the panels are shown; two panels
// asking for one path share one picture.
TEST(PicturesOnFirstShowTest, PicturesDecodedAheadAreSharedAndNeedNoFileWhenShown) {
  PackagedResources& resources = PackagedResources::Instance();
  const fs::path original = resources.Root();
  const fs::path root = fs::temp_directory_path() / ("glimmer-ahead-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "Sprites" / "UI");
  for (const char* name : {"awardPopup", "coinPile"}) {
    fs::copy_file(original / "Sprites" / "UI" / (std::string(name) + ".png"),
                  root / "Sprites" / "UI" / (std::string(name) + ".png"));
  }
  resources.SetRoot(root);
  {
    Scene scene;
    SceneObject& canvas = MakeCanvas(scene);
    SceneObject& first = kit::Panel(canvas, "first", false);
    SceneObject& second = kit::Panel(canvas, "second", false);
    Image& a = kit::MakeImage(first, "popup", "Sprites/UI/awardPopup", {0, 0}, {10, 10});
    Image& b = kit::MakeImage(second, "popup", "Sprites/UI/awardPopup", {0, 0}, {10, 10});
    Image& c = kit::MakeImage(second, "coins", "Sprites/UI/coinPile", {0, 0}, {10, 10});
    scene.Start();
    PicturesOnFirstShow::DecodeAhead();
    WorkerPool::Shared().WaitIdle();
    fs::remove_all(root / "Sprites");
    first.SetActive(true);
    second.SetActive(true);
    ASSERT_TRUE(a.sprite);
    ASSERT_TRUE(b.sprite);
    EXPECT_EQ(a.sprite->picture, b.sprite->picture);
    ASSERT_TRUE(c.sprite);
    EXPECT_GT(c.sprite->picture->Width(), 0);
  }
  resources.SetRoot(original);
  fs::remove_all(root);
}

// What a worker decodes ahead is kept only for a panel still waiting for it: not for one shown
// before the worker came to it (it loaded the picture itself), nor for one gone unshown.
TEST(PicturesOnFirstShowTest, PicturesDecodedAheadForNoWaitingPanelAreNotKept) {
  PackagedResources& resources = PackagedResources::Instance();
  struct Case {
    const char* what;
    const char* path;
    bool workersLate;  // both workers busy until the panel has been shown (or is gone)
    bool shown;
  } const cases[] = {
      {"shown before its pictures were decoded ahead", "Sprites/UI/speechBubble", true, true},
      {"shown once they were decoded ahead", "Sprites/UI/notificationPanel", false, true},
      {"gone unshown, decoded ahead already", "Sprites/UI/thumbHighlight", false, false},
      {"gone unshown before they were decoded ahead", "Sprites/UI/progressFrame", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkerPool::Shared().WaitIdle();
    resources.UnloadUnusedAssets();
    const long before = Picture::LiveCount();
    {
      Scene scene;
      SceneObject& canvas = MakeCanvas(scene);
      SceneObject& panel = kit::Panel(canvas, "panel", false);
      Image& image = kit::MakeImage(panel, "image", c.path, {0, 0}, {10, 10});
      scene.Start();
      std::atomic<bool> go{!c.workersLate};
      for (int i = 0; i < 2; ++i) WorkerPool::Shared().Submit([&go] { while (!go) std::this_thread::yield(); });
      PicturesOnFirstShow::DecodeAhead();
      if (!c.workersLate) WorkerPool::Shared().WaitIdle();
      if (c.shown) {
        panel.SetActive(true);
        ASSERT_TRUE(image.sprite);
      }
      go = true;
      WorkerPool::Shared().WaitIdle();
    }
    WorkerPool::Shared().WaitIdle();
    resources.UnloadUnusedAssets();
    EXPECT_EQ(Picture::LiveCount(), before) << "a picture decoded ahead stays for the rest of the run";
  }
}

}  // namespace
}  // namespace glimmer
