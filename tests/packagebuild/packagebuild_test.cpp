// The package builder on small fixture pairs whose changes are known.

#include <cairo.h>
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "common/game_test_support.h"
#include "difference_finder.h"
#include "game/game_manager.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/store/preference_store.h"
#include "scene/game_scene.h"
#include "level_description.h"
#include "package_builder.h"
#include "platform/assets/content_bundle.h"

namespace glimmer::content {
namespace {

namespace fs = std::filesystem;

// The corner is the top left one. The first test also uses this type for the expected rectangles,
// which are in frame pixels.
struct Patch {
  int x, y, w, h;  // in photo pixels
};

// A photo-like scene: sky, hills, a sun and a few houses; `patches` paint red squares on top.
cairo_surface_t* Scene(int width, int height, const std::vector<Patch>& patches, bool other = false) {
  // The caller owns the returned surface and must destroy it; Pair() does so for the tests. Each
  // pixel takes 32 bits, of which the upper 8 are unused.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  // The gradient covers the whole picture. With `other` its colours change from top to bottom, so
  // nearly everything outside the houses differs from the normal scene.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, height);
  cairo_pattern_add_color_stop_rgb(sky, 0, other ? 0.9 : 0.45, 0.65, other ? 0.2 : 0.95);
  cairo_pattern_add_color_stop_rgb(sky, 1, other ? 0.1 : 0.35, other ? 0.1 : 0.7, 0.3);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  // Six houses, each a tenth of the width, start at 5%, 21% and so on up to 85%. At a width of
  // 1200 the first begins at 60 and the last at 1020.
  for (int i = 0; i < 6; ++i) {
    cairo_rectangle(cr, width * (0.05 + i * 0.16), height * 0.55, width * 0.1, height * 0.2);
    cairo_set_source_rgb(cr, 0.8 - i * 0.1, 0.5, 0.3 + i * 0.1);
    cairo_fill(cr);
  }
  // Patches come last so that no house covers them. Everything before is drawn the same way each
  // time, so two scenes of one size and one sky differ only in their patches.
  for (const Patch& p : patches) {
    cairo_rectangle(cr, p.x, p.y, p.w, p.h);
    cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  // WriteJpeg() reads the pixels directly, and cairo guarantees that they are complete only after
  // a flush.
  cairo_surface_flush(surface);
  return surface;
}

// The fatal assertions return from the function they stand in, so helpers that use them must
// return void.
void WritePng(cairo_surface_t* surface, const fs::path& path) {
  ASSERT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
}

void WriteJpeg(cairo_surface_t* surface, const fs::path& path) {
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // A row in memory may be longer than its pixels, so rows are found by the stride and not by the
  // width.
  const int stride = cairo_image_surface_get_stride(surface);
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  // The error handler has to be in place before the compressor is created, because creating it can
  // already report an error.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the colour space set above and include a quality of their own, so the
  // quality is set after them.
  jpeg_set_defaults(&info);
  // JPEG loses detail even at 90, so pixels just beside a patch may differ a little too. The tests
  // on JPEG pairs therefore compare positions with a margin.
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      // A pixel holds red, green and blue from bit 16 downwards, and the casts keep the low byte:
      // 0x00804020 becomes 128, 64, 32.
      row[x * 3] = static_cast<unsigned char>(pixels[x] >> 16);
      row[x * 3 + 1] = static_cast<unsigned char>(pixels[x] >> 8);
      row[x * 3 + 2] = static_cast<unsigned char>(pixels[x]);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Finishing writes out what the compressor still holds, so it must come before the file is
  // closed. The library does not close the file itself.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

// Five well-spread changes of a 1200 x 700 photo. The frame shows it at half size, 600 x 350,
// with 60 frame pixels cut from each side.
const std::vector<Patch> kFive = {
    {300, 60, 60, 60}, {700, 100, 50, 70}, {900, 300, 60, 50}, {400, 500, 80, 60}, {1000, 580, 60, 60}};

// The folder is named after the process, so test programs running side by side do not touch each
// other's files. It is cleared first in case an earlier process with the same number left one
// behind.
class PackageBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("glimmer_packagebuild_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "pairs");
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Writes a pair "<stem>_original" / "<stem>_changed" with `write`.
  void Pair(const std::string& stem, cairo_surface_t* original, cairo_surface_t* changed,
            const std::function<void(cairo_surface_t*, const fs::path&)>& write, const char* ext) {
    // Pair() takes over both surfaces, so a caller can pass Scene() directly. The stem "kitchen"
    // with ".jpg" gives kitchen_original.jpg and kitchen_changed.jpg.
    write(original, folder_ / "pairs" / (stem + "_original" + ext));
    write(changed, folder_ / "pairs" / (stem + "_changed" + ext));
    cairo_surface_destroy(original);
    cairo_surface_destroy(changed);
  }
  // Goes through FindPairs(), so the naming of the files is tested along with the level. A refused
  // pair gives an empty result with the reason in `refusal`. A stem that is not found at all is a
  // mistake in the test and fails it.
  std::optional<PackageBuilder::Level> Make(const std::string& stem, std::string* refusal) {
    std::vector<std::string> notes;
    for (const auto& pair : PackageBuilder::FindPairs(folder_ / "pairs", &notes)) {
      if (pair.stem == stem) return PackageBuilder::MakeLevel(pair, refusal);
    }
    ADD_FAILURE() << "no pair " << stem;
    return std::nullopt;
  }

  fs::path folder_;
};

TEST_F(PackageBuildTest, AJpegPairWithFiveChangesGivesTheirRectanglesInTheFrame) {
  Pair("kitchen", Scene(1200, 700, {}), Scene(1200, 700, kFive), WriteJpeg, ".jpg");
  std::string refusal;
  const auto level = Make("kitchen", &refusal);
  ASSERT_TRUE(level.has_value()) << refusal;
  ASSERT_EQ(level->differences.size(), 5u);
  // Sorted top to bottom; each covers its patch (photo / 2, less the 60 frame pixels cut on the
  // left) within a few pixels of margin.
  std::vector<Patch> expected;
  // The patch at 300, 60 of 60 x 60 photo pixels becomes 90, 30 of 30 x 30 in the frame: 300 / 2 -
  // 60 = 90.
  for (const Patch& p : kFive) expected.push_back({p.x / 2 - 60, p.y / 2, p.w / 2, p.h / 2});
  std::sort(expected.begin(), expected.end(), [](const Patch& a, const Patch& b) { return a.y < b.y; });
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const FoundDifference& d = level->differences[i];
    // All four edges are compared, not the corner and the size, so each side of the rectangle has
    // its own margin of 4 pixels.
    EXPECT_NEAR(d.x, expected[i].x, 4);
    EXPECT_NEAR(d.y, expected[i].y, 4);
    EXPECT_NEAR(d.x + d.w, expected[i].x + expected[i].w, 4);
    EXPECT_NEAR(d.y + d.h, expected[i].y + expected[i].h, 4);
  }
}

TEST_F(PackageBuildTest, PairsThatCannotBeALevelAreRefusedWithTheirReason) {
  // The first four patches reach x = 960 at most (900 + 60), so they fit completely into the
  // narrower pictures used below.
  std::vector<Patch> four(kFive.begin(), kFive.begin() + 4);
  std::vector<Patch> six = kFive;
  six.push_back({160, 380, 40, 40});  // six changes are merged down to five, not refused
  Pair("four", Scene(960, 700, {}), Scene(960, 700, four), WritePng, ".png");
  Pair("six", Scene(960, 700, {}), Scene(960, 700, six), WritePng, ".png");
  Pair("strangers", Scene(960, 700, {}), Scene(960, 700, {}, true), WritePng, ".png");
  Pair("sizes", Scene(960, 700, {}), Scene(1000, 700, kFive), WritePng, ".png");
  Pair("damaged", Scene(1200, 700, {}), Scene(1200, 700, kFive), WriteJpeg, ".jpg");
  // Cutting the file keeps its beginning, so it is still recognised as a JPEG and fails only when
  // the picture data runs out.
  fs::resize_file(folder_ / "pairs" / "damaged_changed.jpg", 2000);
  // This is not a picture at all, yet the expected reason is the missing partner and not the
  // unreadable content.
  std::ofstream(folder_ / "pairs" / "lonely_original.png") << "x";
  struct Case {
    const char* stem;
    const char* reason;  // empty: taken
  } const cases[] = {
      {"four", "found 4 differences, a level needs 5"},
      {"six", ""},
      {"strangers", "changes spread everywhere"},
      {"sizes", "the two pictures differ in size (960 x 700 and 1000 x 700)"},
      {"damaged", "damaged_changed.jpg: damaged JPEG"},
      {"lonely", "there is no lonely_changed picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stem);
    std::string refusal;
    const auto level = Make(c.stem, &refusal);
    if (*c.reason == '\0') {
      EXPECT_TRUE(level.has_value()) << refusal;
    } else {
      EXPECT_FALSE(level.has_value());
      EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
    }
  }
}

TEST_F(PackageBuildTest, TheBuiltPackageIsAServerTreeTheGameOpens) {
  Pair("a_garden", Scene(1200, 700, {}), Scene(1200, 700, kFive), WriteJpeg, ".jpg");
  // A pair that must be refused stands beside a good one: the build still has to succeed and
  // report the refusal in its log.
  Pair("b_four", Scene(960, 700, {}), Scene(960, 700, {kFive[0], kFive[1], kFive[2], kFive[3]}),
       WritePng, ".png");
  std::ofstream(folder_ / "pairs" / "notes.txt") << "my photos";
  const fs::path logFile = folder_ / "log.txt";
  std::FILE* log = std::fopen(logFile.c_str(), "w");
  ASSERT_NE(log, nullptr);
  PackageBuilder::Options options{"qx_corvils", folder_ / "pairs", folder_ / "server", 2};
  const int status = PackageBuilder::Build(options, log);
  // Closing flushes the log; read any earlier, it could lack its last lines.
  std::fclose(log);
  std::ifstream logStream(logFile);
  const std::string said((std::istreambuf_iterator<char>(logStream)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << said;
  EXPECT_NE(said.find("a_garden taken as level 1"), std::string::npos) << said;
  EXPECT_NE(said.find("b_four refused: found 4 differences"), std::string::npos) << said;
  EXPECT_NE(said.find("notes.txt: ignored"), std::string::npos) << said;

  const fs::path tree = folder_ / "server" / "asset_bundles" / "android" / "qx_corvils";
  EXPECT_TRUE(fs::is_regular_file(tree / "AssetBundles"));
  std::string error;
  auto texts = ContentBundle::Open(tree / "qx_corvils_txt", &error);
  ASSERT_NE(texts, nullptr) << error;
  std::vector<std::string> problems;
  const auto description = LevelDescription::Parse(*texts->LoadText("qx_corvils_cordinates"), &problems);
  EXPECT_TRUE(problems.empty());
  // One accepted photo still gives 200 levels, and the last one has its five lines too, so the
  // photo is repeated to fill the package.
  EXPECT_EQ(description.Levels().size(), 200u);
  EXPECT_EQ(description.LinesOf(200).size(), 5u);
  // The stem a_garden is shown as "A garden" followed by a number. The 11 characters compared
  // include the carriage return that ends the text.
  EXPECT_EQ(texts->LoadText("uk")->substr(0, 11), "A garden 1\r");
  auto pictures = ContentBundle::Open(tree / "qx_corvils", &error);
  ASSERT_NE(pictures, nullptr) << error;
  EXPECT_EQ(pictures->LoadPicture("200")->Width(), 496);
  EXPECT_EQ(pictures->LoadPicture("1200")->Width(), 219);

  // A name the game does not download is refused before anything is read.
  options.name = "my_photos";
  std::FILE* quiet = std::fopen("/dev/null", "w");
  // Status 2 marks the refused name, where a successful build returns 0.
  EXPECT_EQ(PackageBuilder::Build(options, quiet), 2);
  std::fclose(quiet);
}

TEST_F(PackageBuildTest, TheGamePlaysABuiltPackageLikeADownloadedOne) {
  Pair("garden", Scene(1200, 700, {}), Scene(1200, 700, kFive), WriteJpeg, ".jpg");
  std::FILE* quiet = std::fopen("/dev/null", "w");
  const PackageBuilder::Options options{"qx_corvils", folder_ / "pairs", folder_ / "server", 2};
  ASSERT_EQ(PackageBuilder::Build(options, quiet), 0);
  std::fclose(quiet);
  std::string refusal;
  // The expected rectangles and picture come from the same pair through MakeLevel(), not from
  // fixed numbers. This test therefore checks how they travel through the package into the game,
  // while the first test checks the rectangles themselves.
  const auto made = Make("garden", &refusal);
  ASSERT_TRUE(made.has_value()) << refusal;

  // The three files as the download leaves them in the package folder, and a returning player
  // who has that package active.
  const fs::path data = folder_ / "data";
  // Copying a file does not create its folder, so this has to come first.
  fs::create_directories(data / "qx_corvils");
  for (const char* file : {"AssetBundles", "qx_corvils_txt", "qx_corvils"}) {
    fs::copy_file(folder_ / "server/asset_bundles/android/qx_corvils" / file, data / "qx_corvils" / file);
  }
  Log::SetThreshold(LogLevel::Error);
  // The data path and the preferences are in place before the scene is built, since the active
  // package is expected to come from them.
  AppPaths::SetPersistentDataPath(data);
  PreferenceStore::Install(PreferenceStore::Open(data));
  PreferenceStore::Instance().SetInt("ACTIVE_PACKAGE", 2);
  PreferenceStore::Instance().SetInt("FirstRun", 1);
  glimmer::testing::ResetGameStatics();
  {
    // The qualified name is needed because the function Scene() of this file hides the class.
    auto scene = std::make_unique<glimmer::Scene>();
    GameSceneControllers controllers = BuildGameScene(*scene);
    scene->Start();
    scene->Tick(1.0 / 60);
    GameManager& game = *controllers.gameManager;
    ASSERT_EQ(PackageManager::ACTIVE_PACKAGE, 2);
    // NextLevel() is expected to play the level set here, not the one after it: the lines checked
    // below begin with 7.
    GameManager::currentLevel = 7;
    game.NextLevel();
    // Level 7 is the photo again: its five lines, and the original picture as the frame shows it.
    for (int k = 0; k < 5; ++k) {
      const FoundDifference& d = made->differences[static_cast<std::size_t>(k)];
      // The y in the game's text is 25 more than in the rectangle, so a difference found at y = 30
      // is written as 55. The other values are passed on unchanged.
      EXPECT_EQ(game.imageStepsData[static_cast<std::size_t>(k)],
                "7;photo difference;" + std::to_string(d.x) + ";" + std::to_string(d.y + 25) + ";" +
                    std::to_string(d.w) + ";" + std::to_string(d.h));
    }
    ASSERT_NE(game.imageOriginalTexturePart, nullptr);
    // Rows counted from the top of the photo: the game's pictures count from the bottom.
    const std::uint8_t* photo = made->original.At(240, 100);
    // In a frame 350 rows high, row 100 from the top is row 249 from the bottom.
    const Color32 shown = game.imageOriginalTexturePart->GetPixel(240, 349 - 100);
    EXPECT_NEAR(shown.r, photo[0], 2);
    EXPECT_NEAR(shown.g, photo[1], 2);
    EXPECT_NEAR(shown.b, photo[2], 2);
    scene.reset();
  }
  // The store is removed only after the scene is gone, so anything that runs while the scene is
  // destroyed still finds it.
  PreferenceStore::Install(nullptr);
}

}  // namespace
}  // namespace glimmer::content
