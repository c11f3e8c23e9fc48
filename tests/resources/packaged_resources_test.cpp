#include "platform/assets/packaged_resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace glimmer {
namespace {

class PackagedResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("glimmer_resources_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "Sprites");
    std::filesystem::create_directories(root_ / "Localization" / "Language");
    resources_.SetRoot(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  void WritePicture(const std::string& path, Color32 color) {
    Picture picture(4, 3, PixelFormat::RGB24);
    picture.Fill(color);
    ASSERT_TRUE(picture.SavePngFile(root_ / (path + ".png")));
  }
  void WriteFile(const std::string& relative, const std::string& bytes) {
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }

  std::filesystem::path root_;
  PackagedResources resources_{"/nonexistent"};
};

TEST_F(PackagedResourcesTest, PicturesAreCachedAndSharedWhileHeld) {
  WritePicture("Sprites/settingsSoundOn", {10, 200, 30, 255});
  const long before = Picture::LiveCount();
  std::shared_ptr<Picture> first = resources_.LoadPicture("Sprites/settingsSoundOn");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetPixel(3, 2), (Color32{10, 200, 30, 255}));
  EXPECT_EQ(resources_.LoadPicture("Sprites/settingsSoundOn"), first);
  EXPECT_EQ(Picture::LiveCount(), before + 1);

  // Released by the cache but still held by a caller: loading again gives the same picture,
  // even after the file changed on disk.
  resources_.Release("Sprites/settingsSoundOn");
  WritePicture("Sprites/settingsSoundOn", {1, 1, 1, 255});
  EXPECT_EQ(resources_.LoadPicture("Sprites/settingsSoundOn"), first);
  EXPECT_EQ(Picture::LiveCount(), before + 1);

  // Once nobody holds it, a later load reads the file again.
  resources_.Release("Sprites/settingsSoundOn");
  first.reset();
  EXPECT_EQ(Picture::LiveCount(), before);
  std::shared_ptr<Picture> reloaded = resources_.LoadPicture("Sprites/settingsSoundOn");
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(reloaded->GetPixel(0, 0), (Color32{1, 1, 1, 255}));
}

TEST_F(PackagedResourcesTest, UnloadUnusedAssetsDropsExactlyTheUnheldOnes) {
  for (const char* name : {"a", "b", "c"}) WritePicture(std::string("Sprites/") + name, {5, 5, 5, 255});
  WriteFile("Localization/Language/status.txt", "x");
  const long before = Picture::LiveCount();
  std::shared_ptr<Picture> kept = resources_.LoadPicture("Sprites/a");
  resources_.LoadPicture("Sprites/b");
  resources_.LoadPicture("Sprites/c");
  ASSERT_TRUE(resources_.LoadText("Localization/Language/status"));
  EXPECT_EQ(Picture::LiveCount(), before + 3);

  EXPECT_EQ(resources_.UnloadUnusedAssets(), 3);  // b, c and the text
  EXPECT_EQ(Picture::LiveCount(), before + 1);
  EXPECT_EQ(resources_.LoadPicture("Sprites/a"), kept);  // the held one stayed cached
  EXPECT_EQ(resources_.UnloadUnusedAssets(), 0);

  kept.reset();  // now only the cache holds it
  EXPECT_EQ(Picture::LiveCount(), before + 1);
  EXPECT_EQ(resources_.UnloadUnusedAssets(), 1);
  EXPECT_EQ(Picture::LiveCount(), before);
}

TEST_F(PackagedResourcesTest, TextsAreByteExact) {
  const std::string table = "English;Start\r\nDeutsch;Los\r\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A;\r\n";
  WriteFile("Localization/Language/status.txt", table);
  EXPECT_EQ(resources_.LoadText("Localization/Language/status"), table);
  WriteFile("Localization/Language/status.txt", "changed");
  EXPECT_EQ(resources_.LoadText("Localization/Language/status"), table);  // cached
  resources_.Release("Localization/Language/status");
  EXPECT_EQ(resources_.LoadText("Localization/Language/status"), "changed");
  WriteFile("Localization/Language/empty.txt", "");
  EXPECT_EQ(resources_.LoadText("Localization/Language/empty"), "");
}

TEST_F(PackagedResourcesTest, MissingCorruptAndRefusedResources) {
  WriteFile("Sprites/broken.png", "\x89PNG\r\n\x1a\n not really");
  WriteFile("outside.txt", "secret");
  const long before = Picture::LiveCount();
  EXPECT_EQ(resources_.LoadPicture("Sprites/absent"), nullptr);
  EXPECT_EQ(resources_.LoadPicture("Sprites/broken"), nullptr);
  EXPECT_EQ(resources_.LoadText("Localization/absent"), std::nullopt);
  EXPECT_EQ(Picture::LiveCount(), before);
  EXPECT_TRUE(resources_.Exists("Sprites/broken"));
  EXPECT_FALSE(resources_.Exists("Sprites/absent"));
  EXPECT_FALSE(resources_.Exists("Sprites"));  // a folder is not a resource

  // Paths that would leave the root, or that are spelled two ways, are refused even when the
  // file they point at exists.
  for (const char* path : {"../outside", "Sprites/../outside", "/etc/hostname", "", "Sprites//a",
                           "./outside", "Sprites/", "Sprites\\..\\outside"}) {
    EXPECT_FALSE(PackagedResources::IsValidPath(path)) << path;
    EXPECT_EQ(resources_.LoadText(path), std::nullopt) << path;
    EXPECT_EQ(resources_.LoadPicture(path), nullptr) << path;
    EXPECT_FALSE(resources_.Exists(path)) << path;
  }
  EXPECT_TRUE(PackagedResources::IsValidPath("Sprites/CharacterClothes/qx_dravens/Girl"));
  EXPECT_TRUE(resources_.Exists("outside"));
}

TEST_F(PackagedResourcesTest, ChangingTheRootLetsGoOfTheCache) {
  WritePicture("Sprites/a", {9, 9, 9, 255});
  const long before = Picture::LiveCount();
  std::shared_ptr<Picture> held = resources_.LoadPicture("Sprites/a");
  resources_.LoadText("Sprites/a");
  resources_.SetRoot("/nonexistent");
  EXPECT_EQ(resources_.LoadPicture("Sprites/a"), nullptr);
  EXPECT_EQ(held->GetPixel(0, 0), (Color32{9, 9, 9, 255}));  // callers keep what they hold
  held.reset();
  EXPECT_EQ(Picture::LiveCount(), before);
}

TEST(PackagedResourcesInstanceTest, DefaultsToTheBuildsResourceDirectory) {
  EXPECT_EQ(PackagedResources::Instance().Root(), std::filesystem::path(GLIMMER_DEFAULT_RESOURCE_DIR));
  EXPECT_EQ(&PackagedResources::Instance(), &PackagedResources::Instance());
}

}  // namespace
}  // namespace glimmer
