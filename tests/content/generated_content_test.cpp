// What the build generated: all 800 levels, package 0's packaged resources and the package
// server tree of packages 1 to 3.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>

#include "../common/scene_kinds.h"
#include "content_size.h"
#include "content_tree.h"
#include "difficulty_curve.h"
#include "level_builder.h"
#include "level_checker.h"
#include "level_description.h"
#include "level_layout.h"
#include "pixel_view.h"
#include "png_bytes.h"
#include "platform/assets/bundle_manifest.h"
#include "platform/assets/content_bundle.h"

namespace glimmer::content {
namespace {

namespace fs = std::filesystem;

// The three directories come from compile definitions set by the build, so the tests read that
// build's output and not a path chosen at run time.
const fs::path kLevels = GLIMMER_LEVELS_DIR;
const fs::path kResources = GLIMMER_RESOURCE_DIR;
const fs::path kServer = GLIMMER_SERVER_DIR;
// Objects at namespace scope in one source file are initialised in the order they are written, so
// this line has to stay below the three paths it copies from or refers to.
const ContentTree kTree{kLevels, kResources, kServer};

// Reads in binary mode, so the bytes can be compared exactly. A file that cannot be opened gives
// an empty string and no error; callers notice it only through the checks they make on the
// content.
std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The parameter is a package index from 0 to kPackageCount - 1, so each TEST_P below runs once for
// each package.
class GeneratedPackageTest : public ::testing::TestWithParam<int> {};

TEST_P(GeneratedPackageTest, EveryLevelPassesTheChecker) {
  const auto problems = kTree.Check(GetParam());
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
  std::vector<std::string> formatProblems;
  const LevelDescription description =
      LevelDescription::Parse(ReadAll(kTree.DescriptionFile(GetParam())), &formatProblems);
  // This has to be an ASSERT: front() and back() below must not run on an empty list.
  ASSERT_EQ(description.Levels().size(), static_cast<std::size_t>(kLevelsPerPackage));
  EXPECT_EQ(description.Levels().front(), 1);
  EXPECT_EQ(description.Levels().back(), kLevelsPerPackage);
}

TEST_P(GeneratedPackageTest, DifficultyRisesThroughThePackage) {
  std::string error;
  const auto pictures = kTree.OpenPictures(GetParam(), &error);
  ASSERT_NE(pictures, nullptr) << error;
  // The curve is measured from the pictures as the build stored them, together with the
  // description file, and not from levels built again in memory.
  const auto curve =
      DifficultyCurve::Measure(kTree.DescriptionFile(GetParam()), *pictures, kLevelsPerPackage, &error);
  ASSERT_TRUE(curve.has_value()) << error;
  // Compares the two ends of the package: the mean taken from level 181 must be at least twice the
  // mean taken from level 1, each over 20 levels. Single levels may still be easier than the one
  // before them.
  EXPECT_GE(curve->Mean(181, 20), 2.0 * curve->Mean(1, 20));
  // Harder, but never below what the checker calls plainly visible.
  EXPECT_GE(curve->weakestMargin, 1.0);
}

// The package names become the test name suffixes. GoogleTest accepts only letters, digits and
// underscores there, and no duplicates, so a new package name has to keep to that.
INSTANTIATE_TEST_SUITE_P(AllPackages, GeneratedPackageTest, ::testing::Range(0, kPackageCount),
                         [](const auto& info) { return std::string(kPackageNames[info.param]); });

TEST(GeneratedContentTest, LevelsAreRedrawnExactlyFromTheirSeed) {
  // A level of each package, built again in memory, matches what the build wrote.
  for (int package = 0; package < kPackageCount; ++package) {
    // Gives levels 37, 78, 119 and 160 for packages 0 to 3, so each package is sampled at a
    // different depth.
    const int level = 37 + package * 41;
    SCOPED_TRACE(std::string(kPackageNames[package]) + " level " + std::to_string(level));
    const BuiltLevel built = LevelBuilder::Build(package, level);
    ASSERT_TRUE(built.picture);
    // The stored picture was cleared outside its difference rectangles, so the fresh one needs the
    // same step with its own lines. Without it the untouched part of the changed picture would
    // count as differing.
    LevelBuilder::ClearUnreadChangedArea(package, built.picture.get(), built.lines);
    std::string error;
    const auto pictures = kTree.OpenPictures(package, &error);
    ASSERT_NE(pictures, nullptr) << error;
    const auto png = pictures->ReadPng(std::to_string(level), &error);
    ASSERT_TRUE(png.has_value()) << error;
    SurfacePtr written(DecodePngBytes(*png));
    // A cairo surface can exist in an error state, so its status is checked before any pixel is
    // read.
    ASSERT_EQ(cairo_surface_status(written.get()), CAIRO_STATUS_SUCCESS);
    const PixelView a = PixelView::OfSurface(built.picture.get());
    const PixelView b = PixelView::OfSurface(written.get());
    // The loops below run over the size of a and use the same coordinates in b, so both sizes must
    // match first.
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y) {
      // The mask drops the top byte, which is alpha or unused in cairo's 32-bit formats, so only
      // colour is compared. Counting gives one failure with a total instead of one for each pixel.
      for (int x = 0; x < a.Width(); ++x) differing += (a.At(x, y) & 0xffffff) != (b.At(x, y) & 0xffffff);
    }
    EXPECT_EQ(differing, 0);
    std::vector<std::string> problems;
    const auto lines =
        LevelDescription::Parse(ReadAll(kTree.DescriptionFile(package)), &problems).LinesOf(level);
    ASSERT_EQ(lines.size(), built.lines.size());
    // Lines are compared in their formatted form, in order. The size check above keeps the index
    // valid for both lists.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].Format(), built.lines[i].Format());
  }
}

TEST(GeneratedContentTest, EachLevelPictureIsWrittenOnce) {
  // Package 0 lives in the packaged resources only, packages 1 to 3 in their picture bundles
  // only: no package folder keeps a copy of its pictures.
  for (int level : {1, 200}) {
    // A level has two pictures, its own number and that number plus 1000: level 200 gives 200.png
    // and 1200.png.
    for (int picture : {level, 1000 + level}) {
      const std::string file = std::to_string(picture) + ".png";
      EXPECT_TRUE(fs::is_regular_file(kResources / file)) << file;
      for (std::string_view name : kPackageNames) {
        EXPECT_FALSE(fs::exists(kLevels / std::string(name) / file)) << name << "/" << file;
      }
    }
  }
}

TEST(GeneratedContentTest, ShippedChangedPicturesKeepOnlyTheirPatches) {
  // Outside its five rectangles the changed picture is never read; it ships cleared to the frame's
  // colour, the colour of the margin left of it, since that halves the file.
  for (int package = 0; package < kPackageCount; ++package) {
    std::string error;
    const auto pictures = kTree.OpenPictures(package, &error);
    ASSERT_NE(pictures, nullptr) << error;
    std::vector<std::string> problems;
    const LevelDescription description =
        LevelDescription::Parse(ReadAll(kTree.DescriptionFile(package)), &problems);
    for (int level : {1, 200}) {
      SCOPED_TRACE(std::string(kPackageNames[package]) + " level " + std::to_string(level));
      const auto png = pictures->ReadPng(std::to_string(level), &error);
      ASSERT_TRUE(png.has_value()) << error;
      SurfacePtr written(DecodePngBytes(*png));
      ASSERT_EQ(cairo_surface_status(written.get()), CAIRO_STATUS_SUCCESS);
      const PixelView view = PixelView::OfSurface(written.get());
      const auto lines = description.LinesOf(level);
      // The five rectangles decide below what counts as covered, so a missing line would make a
      // real patch look like an area that was not cleared.
      ASSERT_EQ(lines.size(), 5u);
      int outside = 0, notCleared = 0, insideLikeTheMargin = 0, inside = 0;
      for (int y = kOriginalTop; y < kOriginalTop + kPictureHeight; ++y) {
        // The rectangles use the coordinates of the original picture, whose rows start at
        // kOriginalTop, while the pixels are read from the changed half of the double picture. At
        // y == kOriginalTop the row is kDoublePictureTop + kChangedTop, the first row of that
        // half.
        const int row = kDoublePictureTop + kChangedTop + (y - kOriginalTop);
        // The reference colour is taken again for each row, so a frame whose colour varies from
        // top to bottom still compares correctly.
        const std::uint32_t margin = view.At(0, row) & 0xffffff;
        for (int x = 0; x < kPictureWidth; ++x) {
          // Rectangles are half open: with r.x = 10 and r.w = 5, columns 10 to 14 are covered and
          // 15 is not.
          const bool covered = std::any_of(lines.begin(), lines.end(), [&](const DifferenceLine& r) {
            return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
          });
          const bool likeMargin = (view.At(kDoublePictureLeft + x, row) & 0xffffff) == margin;
          if (covered) {
            ++inside;
            insideLikeTheMargin += likeMargin;
          } else {
            ++outside;
            notCleared += !likeMargin;
          }
        }
      }
      // Guards the next check, which would pass without testing anything if the rectangles covered
      // the whole picture.
      EXPECT_GT(outside, 0);
      EXPECT_EQ(notCleared, 0) << "of " << outside;
      // The patches themselves are pictures, not the fill.
      EXPECT_LT(insideLikeTheMargin, inside / 10) << "of " << inside;
    }
  }
}

TEST(GeneratedContentTest, TheGeneratedContentFitsItsBudget) {
  // Everything the build generates, in decimal megabytes as the budget is set.
  const ContentSize size = ContentSize::Of(kLevels.parent_path());
  std::cout << "generated content: " << size.Describe() << std::endl;
  RecordProperty("content_bytes", std::to_string(size.bytes));
  EXPECT_GT(size.files, 400u);  // the 400 pictures of package 0 and the rest
  // Decimal counting makes this stricter than 200 MiB, which would be 209'715'200 bytes.
  EXPECT_LE(size.bytes, std::uintmax_t{200'000'000});
}

TEST(ContentSizeTest, CountsEveryFileOnceAndFollowsNoLinks) {
  const fs::path root = fs::path(::testing::TempDir()) / "content_size_test";
  // A run that stopped early may have left the folder behind, and creating a symlink that already
  // exists throws.
  fs::remove_all(root);
  fs::create_directories(root / "a" / "b");
  // The temporary stream closes at the end of the statement, so all its bytes are in the file
  // before the sizes are taken.
  std::ofstream(root / "top.txt") << std::string(10, 'x');
  std::ofstream(root / "a" / "b" / "deep.png") << std::string(1000, 'y');
  // Following this link would count deep.png a second time and give 2010 bytes; following the one
  // below would count top.txt twice and give 1020.
  fs::create_directory_symlink(root / "a", root / "link");
  fs::create_symlink(root / "top.txt", root / "top_link.txt");
  const ContentSize size = ContentSize::Of(root);
  EXPECT_EQ(size.bytes, 1010u);
  EXPECT_EQ(size.files, 2u);
  EXPECT_EQ(size.Describe(), "1010 bytes (0.0 MB) in 2 files");
  // A folder that does not exist measures as zero instead of throwing.
  const ContentSize none = ContentSize::Of(root / "missing");
  EXPECT_EQ(none.bytes, 0u);
  EXPECT_EQ(none.files, 0u);
  fs::remove_all(root);
}

// Checks each downloadable package from the outside in: the manifest, then the two bundle files
// against it, then what the bundles hold.
TEST(GeneratedContentTest, ServerTreeHoldsTheThreeDownloadablePackages) {
  // Holds 400 names, 1 to 200 and 1001 to 1200, without the .png ending because assets are looked
  // up by bare name.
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
      // The entry is worked out again from the file on disk, so a manifest left over from an
      // earlier bundle does not match.
      const auto described = BundleManifest::Describe(folder / file);
      ASSERT_TRUE(described.has_value()) << file;
      // Find returns null for an unlisted file, and the next line dereferences the result.
      ASSERT_NE(manifest->Find(file), nullptr) << file;
      EXPECT_EQ(*manifest->Find(file), *described) << file;
    }
    auto pictures = ContentBundle::Open(folder / name, &error);
    ASSERT_NE(pictures, nullptr) << error;
    const auto names = pictures->AssetNames();
    // Comparing whole sets catches both missing and surplus pictures, whatever order the bundle
    // lists them in.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), pictureNames);
    auto first = pictures->LoadPicture("1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 496);
    EXPECT_EQ(first->Height(), 912);

    auto texts = ContentBundle::Open(folder / (name + "_txt"), &error);
    ASSERT_NE(texts, nullptr) << error;
    // The asset name must be spelled exactly as here, since it is the lookup key. Its text has to
    // equal the package's description file byte for byte.
    EXPECT_EQ(texts->LoadText(name + "_cordinates"), ReadAll(kTree.DescriptionFile(package)));
    EXPECT_EQ(texts->AssetNames().size(), 37u);
    for (const char* code : {"uk", "il", "sa", "ur", "vn"}) EXPECT_TRUE(texts->Contains(code)) << code;
  }
}

}  // namespace
}  // namespace glimmer::content
