/*
 * Checks that panel loaders put pictures on their images when a panel becomes active and let them
 * go when it is hidden. Each test builds hidden panels in its own scene, starts the scene and then
 * toggles the panels. Picture sizes are compared with the files on disk, and the count of live
 * pictures shows whether anything stays loaded. The packaged resources are a shared instance, so
 * the fixture sets their root and unloads unused assets around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/assets/packaged_resources.h"
#include "platform/core/scene.h"
#include "platform/graphics/picture.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "presentation/notification_unloader.h"
#include "presentation/panel_info_unloader.h"
#include "presentation/panel_shop_unloader.h"

namespace glimmer {
namespace {

// Panels with their loaders in a scene of their own, on the generated resources.
class PanelLoadersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PackagedResources::Instance().SetRoot(std::filesystem::path(GLIMMER_DEFAULT_RESOURCE_DIR));
    PackagedResources::Instance().UnloadUnusedAssets();
  }
  void TearDown() override {
    // The scene goes first, so that its images no longer hold their pictures when the unused
    // assets are unloaded.
    scene_.reset();
    PackagedResources::Instance().UnloadUnusedAssets();
  }
  SceneObject& Panel(const char* name) {
    SceneObject& panel = scene_->CreateObject(name);
    // Panels start hidden, so that the tests' later SetActive(true) is the moment the loaders are
    // expected to load.
    panel.SetActive(false);
    return panel;
  }
  static Image& ImageOn(SceneObject& parent, const char* name) {
    return parent.CreateChild(name).AddComponent<Image>();
  }
  // False when the sprite or its picture is absent, so a released image fails the check instead of
  // being dereferenced.
  static bool Shows(const Image& image, int width, int height) {
    return image.sprite && image.sprite->picture && image.sprite->picture->Width() == width &&
           image.sprite->picture->Height() == height;
  }
  // Reads the file directly rather than through the packaged resources. A file that does not load
  // gives -1 x -1, a size no picture has, so the Shows check that uses it fails.
  static std::pair<int, int> SizeOf(const char* path) {
    auto picture = Picture::LoadPngFile(std::filesystem::path(GLIMMER_DEFAULT_RESOURCE_DIR) / (std::string(path) + ".png"));
    return picture ? std::pair{picture->Width(), picture->Height()} : std::pair{-1, -1};
  }

  std::unique_ptr<Scene> scene_ = std::make_unique<Scene>();
};

TEST_F(PanelLoadersTest, TheInfoPanelLoadsItsTwoPicturesWhenShownAndReleasesThemWhenHidden) {
  SceneObject& panel = Panel("panelInfo");
  PanelInfoUnloader& loader = panel.AddComponent<PanelInfoUnloader>();
  loader.imageMask = &ImageOn(panel, "infoMask");
  loader.image = &ImageOn(panel, "infoHelp");
  scene_->Start();
  const auto [maskW, maskH] = SizeOf("Sprites/infoMask");
  const auto [helpW, helpH] = SizeOf("Sprites/infoHelp");
  // Counted while the panel is hidden and after SizeOf has dropped its own pictures, so the
  // difference below is what the loader holds.
  const long before = Picture::LiveCount();
  // The second round shows that the pictures load again after a release and that the count returns
  // to the same baseline.
  for (int round = 0; round < 2; ++round) {
    panel.SetActive(true);
    EXPECT_TRUE(Shows(*loader.imageMask, maskW, maskH));
    EXPECT_TRUE(Shows(*loader.image, helpW, helpH));
    EXPECT_EQ(Picture::LiveCount() - before, 2);
    panel.SetActive(false);
    EXPECT_FALSE(loader.imageMask->sprite);
    EXPECT_FALSE(loader.image->sprite);
    EXPECT_EQ(Picture::LiveCount(), before);
  }
}

TEST_F(PanelLoadersTest, TheShopAndNotificationMasksAreTheImageOfTheLoaderOrItsNearestParent) {
  // The shop's loader sits on a child without an image: its mask is the panel's image.
  SceneObject& shop = Panel("panelShop");
  Image& shopMask = shop.AddComponent<Image>();
  SceneObject& holder = shop.CreateChild("loader");
  // The test never assigns imageMask on either loader in this test; they have to find it
  // themselves, which the pointer checks after activation confirm. Only the watch button is wired
  // by hand.
  PanelShopUnloader& shopLoader = holder.AddComponent<PanelShopUnloader>();
  shopLoader.buttonWatch = &ImageOn(shop, "watchButton");
  // The notification's loader sits on its own image.
  SceneObject& notification = Panel("notificationPanel");
  Image& notificationMask = notification.AddComponent<Image>();
  NotificationUnloader& notificationLoader = notification.AddComponent<NotificationUnloader>();
  scene_->Start();

  const long before = Picture::LiveCount();
  // Activating the panel is enough to reach the loader on its child, since the child itself was
  // never switched off.
  shop.SetActive(true);
  notification.SetActive(true);
  EXPECT_EQ(shopLoader.imageMask, &shopMask);
  EXPECT_EQ(notificationLoader.imageMask, &notificationMask);
  const auto [shopW, shopH] = SizeOf("Sprites/shopMask");
  const auto [watchW, watchH] = SizeOf("Sprites/shopVideoButton");
  const auto [noteW, noteH] = SizeOf("Sprites/notificationMask");
  EXPECT_TRUE(Shows(shopMask, shopW, shopH));
  EXPECT_TRUE(Shows(*shopLoader.buttonWatch, watchW, watchH));
  EXPECT_TRUE(Shows(notificationMask, noteW, noteH));
  // Three pictures: the shop mask, the watch button and the notification mask.
  EXPECT_EQ(Picture::LiveCount() - before, 3);

  shop.SetActive(false);
  notification.SetActive(false);
  EXPECT_FALSE(shopMask.sprite);
  EXPECT_FALSE(shopLoader.buttonWatch->sprite);
  EXPECT_FALSE(notificationMask.sprite);
  EXPECT_EQ(Picture::LiveCount(), before);
}

}  // namespace
}  // namespace glimmer
