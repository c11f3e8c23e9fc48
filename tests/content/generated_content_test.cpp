// What the build generated: all 800 levels, package 0's packaged resources and the package
// server tree of packages 1 to 3.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "../common/scene_kinds.h"
#include "level_builder.h"
#include "level_checker.h"
#include "level_description.h"
#include "pixel_view.h"
#include "platform/assets/bundle_manifest.h"
#include "platform/assets/content_bundle.h"

namespace glimmer::content {
namespace {

namespace fs = std::filesystem;

const fs::path kLevels = GLIMMER_LEVELS_DIR;
const fs::path kResources = GLIMMER_RESOURCE_DIR;
const fs::path kServer = GLIMMER_SERVER_DIR;

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class GeneratedPackageTest : public ::testing::TestWithParam<int> {};

TEST_P(GeneratedPackageTest, EveryLevelPassesTheChecker) {
  const std::string name(kPackageNames[GetParam()]);
  const auto problems = LevelChecker::CheckPackageFolder(kLevels / name, name, kLevelsPerPackage);
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
  std::vector<std::string> formatProblems;
  const LevelDescription description =
      LevelDescription::Parse(ReadAll(kLevels / name / (name + "_cordinates.txt")), &formatProblems);
  ASSERT_EQ(description.Levels().size(), static_cast<std::size_t>(kLevelsPerPackage));
  EXPECT_EQ(description.Levels().front(), 1);
  EXPECT_EQ(description.Levels().back(), kLevelsPerPackage);
}

INSTANTIATE_TEST_SUITE_P(AllPackages, GeneratedPackageTest, ::testing::Range(0, kPackageCount),
                         [](const auto& info) { return std::string(kPackageNames[info.param]); });

TEST(GeneratedContentTest, LevelsAreRedrawnExactlyFromTheirSeed) {
  // A level of each package, built again in memory, matches what the build wrote.
  for (int package = 0; package < kPackageCount; ++package) {
    const int level = 37 + package * 41;
    SCOPED_TRACE(std::string(kPackageNames[package]) + " level " + std::to_string(level));
    const BuiltLevel built = LevelBuilder::Build(package, level);
    ASSERT_TRUE(built.picture);
    const fs::path folder = kLevels / std::string(kPackageNames[package]);
    SurfacePtr written(cairo_image_surface_create_from_png(
        (folder / (std::to_string(level) + ".png")).c_str()));
    ASSERT_EQ(cairo_surface_status(written.get()), CAIRO_STATUS_SUCCESS);
    const PixelView a = PixelView::OfSurface(built.picture.get());
    const PixelView b = PixelView::OfSurface(written.get());
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y) {
      for (int x = 0; x < a.Width(); ++x) differing += (a.At(x, y) & 0xffffff) != (b.At(x, y) & 0xffffff);
    }
    EXPECT_EQ(differing, 0);
    std::vector<std::string> problems;
    const auto lines = LevelDescription::Parse(
        ReadAll(folder / (std::string(kPackageNames[package]) + "_cordinates.txt")), &problems)
                           .LinesOf(level);
    ASSERT_EQ(lines.size(), built.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].Format(), built.lines[i].Format());
  }
}

TEST(GeneratedContentTest, PackageZeroIsInThePackagedResources) {
  const std::string name(kPackageNames[0]);
  EXPECT_EQ(ReadAll(kResources / (name + "_cordinates.txt")),
            ReadAll(kLevels / name / (name + "_cordinates.txt")));
  for (int level = 1; level <= kLevelsPerPackage; ++level) {
    for (int resource : {level, 1000 + level}) {
      const std::string file = std::to_string(resource) + ".png";
      ASSERT_TRUE(fs::is_regular_file(kResources / file)) << file;
      ASSERT_EQ(fs::file_size(kResources / file), fs::file_size(kLevels / name / file)) << file;
    }
  }
}

TEST(GeneratedContentTest, ServerTreeHoldsTheThreeDownloadablePackages) {
  std::set<std::string> pictureNames;
  for (int level = 1; level <= kLevelsPerPackage; ++level) {
    pictureNames.insert(std::to_string(level));
    pictureNames.insert(std::to_string(1000 + level));
  }
  for (int package = 1; package < kPackageCount; ++package) {
    const std::string name(kPackageNames[package]);
    SCOPED_TRACE(name);
    const fs::path folder = kServer / "asset_bundles" / "android" / name;
    std::string error;
    const auto manifest = BundleManifest::Parse(ReadAll(folder / "AssetBundles"), &error);
    ASSERT_TRUE(manifest.has_value()) << error;
    ASSERT_EQ(manifest->Entries().size(), 2u);
    for (const std::string& file : {name + "_txt", name}) {
      const auto described = BundleManifest::Describe(folder / file);
      ASSERT_TRUE(described.has_value()) << file;
      ASSERT_NE(manifest->Find(file), nullptr) << file;
      EXPECT_EQ(*manifest->Find(file), *described) << file;
    }
    auto pictures = ContentBundle::Open(folder / name, &error);
    ASSERT_NE(pictures, nullptr) << error;
    const auto names = pictures->AssetNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), pictureNames);
    auto first = pictures->LoadPicture("1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 496);
    EXPECT_EQ(first->Height(), 912);

    auto texts = ContentBundle::Open(folder / (name + "_txt"), &error);
    ASSERT_NE(texts, nullptr) << error;
    EXPECT_EQ(texts->LoadText(name + "_cordinates"),
              ReadAll(kLevels / name / (name + "_cordinates.txt")));
    EXPECT_EQ(texts->AssetNames().size(), 37u);
    for (const char* code : {"uk", "il", "sa", "ur", "vn"}) EXPECT_TRUE(texts->Contains(code)) << code;
  }
}

}  // namespace
}  // namespace glimmer::content
