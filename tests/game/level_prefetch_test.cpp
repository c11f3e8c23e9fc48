#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include "common/game_test_support.h"
#include "common/generated_game.h"
#include "game/game_manager.h"
#include "packages/package_manager.h"
#include "packages/package_names.h"
#include "platform/assets/content_bundle.h"
#include "platform/assets/packaged_resources.h"
#include "platform/assets/picture_prefetch.h"
#include "platform/core/app_paths.h"
#include "platform/core/scene.h"
#include "platform/core/worker_pool.h"
#include "platform/store/preference_store.h"
#include "scene/game_scene.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;

std::optional<Picture> LevelPictureFile(int level) {
  return Picture::LoadPngFile(PackagedResources::Instance().Root() / (PackageNames::LevelPictureName(level) + ".png"));
}

// The double picture a level must show: the 480 x 800 block at (16, 112) of its level picture.
Picture DoublePictureOf(const Picture& levelPicture) {
  Picture block(480, 800, levelPicture.Format());
  block.CopyBlockFrom(levelPicture, 16, 112, 480, 800, 0, 0);
  return block;
}

bool SamePixels(const Picture& a, const Picture& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.Format() != b.Format()) return false;
  return std::memcmp(a.Data(), b.Data(), static_cast<std::size_t>(a.Width()) * a.Height() * a.BytesPerPixel()) == 0;
}

TEST(PicturePrefetchTest, DecodesAheadHandsOverOnceAndForgetsWhatIsNoLongerWanted) {
  WorkerPool pool(2);
  PicturePrefetch prefetch(pool);
  const fs::path root = PackagedResources::Instance().Root();
  prefetch.Prefetch({{"a", PicturePrefetch::Source::File(root / "3.png")}, {"b", PicturePrefetch::Source::File(root / "4.png")}, {"broken", PicturePrefetch::Source::File(root / "no-such-picture.png")}});
  pool.WaitIdle();
  EXPECT_TRUE(prefetch.Finished("a"));
  EXPECT_TRUE(prefetch.Finished("broken"));

  const auto a = prefetch.Take("a");
  ASSERT_TRUE(a);
  EXPECT_TRUE(SamePixels(*a, *LevelPictureFile(3))) << "each key gets its own picture";
  EXPECT_FALSE(prefetch.Take("a")) << "a picture is handed over once";
  EXPECT_FALSE(prefetch.Take("broken")) << "a failed decoding leaves the caller to decode itself";

  // A new set keeps what is still wanted and drops the rest.
  prefetch.Prefetch({{"b", PicturePrefetch::Source::File(root / "4.png")}, {"c", PicturePrefetch::Source::File(root / "5.png")}});
  EXPECT_EQ(prefetch.Keys(), (std::vector<std::string>{"b", "c"}));
  pool.WaitIdle();
  const auto b = prefetch.Take("b");
  ASSERT_TRUE(b);
  EXPECT_TRUE(SamePixels(*b, *LevelPictureFile(4)));
}

// A decoding a worker has begun is waited for (decoding again on the main thread would take longer);
// one no worker has begun is given up at once, as by Take.
TEST(PicturePrefetchTest, TakeWaitingWaitsForADecodingUnderWayOnly) {
  WorkerPool pool(1);
  PicturePrefetch prefetch(pool);
  const fs::path root = PackagedResources::Instance().Root();
  // Taken the moment the worker has begun: its decoding takes milliseconds more.
  prefetch.Prefetch({{"begun", PicturePrefetch::Source::File(root / "3.png")}});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!prefetch.Begun("begun") && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(prefetch.Begun("begun"));
  const auto picture = prefetch.TakeWaiting("begun");
  ASSERT_TRUE(picture) << "the decoding under way was given up";
  EXPECT_TRUE(SamePixels(*picture, *LevelPictureFile(3)));

  // Not begun: the only worker is busy, so the caller decodes itself rather than queue behind it.
  std::atomic<bool> release{false};
  pool.Submit([&] {
    while (!release) std::this_thread::yield();
  });
  prefetch.Prefetch({{"queued", PicturePrefetch::Source::File(PackagedResources::Instance().Root() / "4.png")}});
  EXPECT_FALSE(prefetch.TakeWaiting("queued"));
  EXPECT_TRUE(prefetch.Keys().empty());
  release = true;
  pool.WaitIdle();
}

// The first frame cuts the start picture from the current level's picture; it is asked for while
// the scene is built, and the first frame shows that level's picture, not another one's.
TEST(LevelPrefetchTest, TheStartPictureIsDecodedAheadAndShowsTheCurrentLevel) {
  Log::SetThreshold(LogLevel::Error);
  const fs::path dataDir = fs::temp_directory_path() / ("glimmer-start-" + std::to_string(std::random_device{}()));
  fs::create_directories(dataDir);
  AppPaths::SetPersistentDataPath(dataDir);
  PreferenceStore::Install(PreferenceStore::Open(dataDir));
  PreferenceStore::Instance().SetInt("ACTIVE_PACKAGE", 0);
  PreferenceStore::Instance().SetInt("FirstRun", 1);
  PreferenceStore::Instance().SetInt(PackageNames::CurrentLevelKey(PackageManager::packages[0]), 7);
  testing::ResetGameStatics();
  {
    Scene scene;
    const GameSceneControllers controllers = BuildGameScene(scene);
    GameManager& game = *controllers.gameManager;
    EXPECT_EQ(game.LevelPicturesAhead(), std::vector<std::string>{"0/7"}) << "asked for before the first frame";
    scene.Start();
    scene.Tick(1.0 / 60);
    EXPECT_EQ(GameManager::currentLevel, 7);
    EXPECT_TRUE(game.LevelPicturesAhead().empty()) << "taken by the first frame";
    ASSERT_TRUE(game.startImageTexture);
    // Rows 0..374 from the top of the double picture are rows 180..554 from the top of the start picture.
    const Picture level = DoublePictureOf(*LevelPictureFile(7));
    Picture expected(480, 375, level.Format()), shown(480, 375, level.Format());
    expected.CopyBlockFrom(level, 0, 800 - 375, 480, 375, 0, 0);
    shown.CopyBlockFrom(*game.startImageTexture, 0, 800 - 180 - 375, 480, 375, 0, 0);
    EXPECT_TRUE(SamePixels(shown, expected));
  }
  WorkerPool::Shared().WaitIdle();
  PreferenceStore::Install(nullptr);
  std::error_code ec;
  fs::remove_all(dataDir, ec);
}

// A gate a worker job waits at until the test opens it.
struct Gate {
  std::atomic<bool> open{false};
  void Wait() const {
    while (!open.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

// The level the player has just chosen is decoded before what waits for the worker, even when it
// was already asked for as a neighbour and waits behind other work.
TEST(PicturePrefetchTest, AnUrgentPictureGoesBeforeTheJobsWaitingForTheWorker) {
  WorkerPool pool(1);
  PicturePrefetch prefetch(pool);
  const fs::path root = PackagedResources::Instance().Root();
  Gate busy, later;
  pool.Submit([&] { busy.Wait(); });   // the worker is busy
  pool.Submit([&] { later.Wait(); });  // and more work waits
  prefetch.Prefetch({{"next", PicturePrefetch::Source::File(root / "8.png")}});
  prefetch.Prefetch({{"next", PicturePrefetch::Source::File(root / "8.png"), true},
                     {"chosen", PicturePrefetch::Source::File(root / "9.png"), true}});
  busy.open = true;
  for (int i = 0; i < 5000 && !(prefetch.Finished("next") && prefetch.Finished("chosen")); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(prefetch.Finished("next")) << "a neighbour asked for again at once is moved ahead";
  EXPECT_TRUE(prefetch.Finished("chosen"));
  later.open = true;
  pool.WaitIdle();
  const auto next = prefetch.Take("next");
  const auto chosen = prefetch.Take("chosen");
  ASSERT_TRUE(next && chosen);
  EXPECT_TRUE(SamePixels(*next, *LevelPictureFile(8)));
  EXPECT_TRUE(SamePixels(*chosen, *LevelPictureFile(9)));
}

TEST(PicturePrefetchTest, AClosedBundleGivesNothingRatherThanACrash) {
  WorkerPool pool(1);
  PicturePrefetch prefetch(pool);
  const fs::path file = fs::path(GLIMMER_DEFAULT_SERVER_DIR) / "asset_bundles/android" / PackageManager::packages[1] /
                        PackageNames::PictureBundleFileName(PackageManager::packages[1]);
  std::string error;
  std::shared_ptr<ContentBundle> bundle = ContentBundle::Open(file, &error);
  ASSERT_TRUE(bundle) << error;
  prefetch.Prefetch({{"open", PicturePrefetch::Source::FromBundle(bundle, "7")}});
  pool.WaitIdle();
  const auto picture = prefetch.Take("open");
  ASSERT_TRUE(picture);
  EXPECT_TRUE(SamePixels(*picture, *bundle->LoadPicture("7")));

  bundle->Unload(true);  // the package was switched while a decoding was on its way
  prefetch.Prefetch({{"closed", PicturePrefetch::Source::FromBundle(bundle, "8")}});
  bundle.reset();
  pool.WaitIdle();
  EXPECT_FALSE(prefetch.Take("closed"));
}

// Whatever was decoded ahead, every level shows its own picture: going on, going back, wrapping
// from the last level to the first, and after the package changed under a prefetch.
TEST(LevelPrefetchTest, EveryLevelShowsItsOwnPictureWhateverWasDecodedAhead) {
  testing::GeneratedGame game(0);
  GameManager& g = game.game();
  auto expectLevel = [&](int level) {
    GameManager::currentLevel = level;
    g.NextLevel();
    ASSERT_TRUE(g.doubleTextureOrg);
    EXPECT_TRUE(SamePixels(*g.doubleTextureOrg, DoublePictureOf(*LevelPictureFile(level)))) << "level " << level;
    WorkerPool::Shared().WaitIdle();  // the neighbours are ready before the next step
  };
  for (int level : {10, 11, 12, 11, 10, 200, 1, 200, 57}) expectLevel(level);

  // Package 1 becomes active with package 0's neighbours of level 57 decoded ahead.
  ASSERT_TRUE(testing::InstallGeneratedPackage(game.dataDir, PackageManager::packages[1]));
  g.pManager->SetPackage(1, true);
  ASSERT_EQ(PackageManager::ACTIVE_PACKAGE, 1);
  std::string error;
  const auto bundle = ContentBundle::Open(PackageNames::PackageFolder(game.dataDir, PackageManager::packages[1]) /
                                              PackageNames::PictureBundleFileName(PackageManager::packages[1]),
                                          &error);
  ASSERT_TRUE(bundle) << error;
  for (int level : {58, 59, 58}) {
    GameManager::currentLevel = level;
    g.NextLevel();
    EXPECT_TRUE(SamePixels(*g.doubleTextureOrg, DoublePictureOf(*bundle->LoadPicture(std::to_string(level)))))
        << "package 1, level " << level;
    WorkerPool::Shared().WaitIdle();
  }
}

// A level picked far from the one played (the book, the thumbnails, the first level from the
// menu) is decoded while the loading mask covers the screen, so its set-up only copies it.
TEST(LevelPrefetchTest, TheLoadingMaskHasTheChosenLevelDecodedBeforeItSetsItUp) {
  testing::GeneratedGame game(0);
  GameManager& g = game.game();
  GameManager::currentLevel = 10;
  g.NextLevel();
  WorkerPool::Shared().WaitIdle();
  ASSERT_FALSE(g.LevelPictureDecodedAhead(77));

  g.PlayLevelBook(77);
  ASSERT_TRUE(g.loadMask->ActiveSelf());
  WorkerPool::Shared().WaitIdle();
  EXPECT_TRUE(g.LevelPictureDecodedAhead(77)) << "decoded as the mask comes up";
  EXPECT_FALSE(g.LevelPictureDecodedAhead(11)) << "the old neighbours are let go";
  for (int frame = 0; frame < 60 && g.loadMask->ActiveSelf(); ++frame) game.scene->Tick(1.0 / 60);
  ASSERT_FALSE(g.loadMask->ActiveSelf());
  ASSERT_TRUE(g.doubleTextureOrg);
  EXPECT_TRUE(SamePixels(*g.doubleTextureOrg, DoublePictureOf(*LevelPictureFile(77))));
  EXPECT_FALSE(g.LevelPictureDecodedAhead(77)) << "taken by the set-up";
  WorkerPool::Shared().WaitIdle();
  EXPECT_TRUE(g.LevelPictureDecodedAhead(78));
  EXPECT_TRUE(g.LevelPictureDecodedAhead(76));
}

// What a level shows, worked out here from its level picture and its five lines: the original
// is rows 25..374 (from the top) of the double picture; the difference picture is the same with
// each difference's rectangle taken from 350 rows further down.
void ExpectLevelPictures(const GameManager& g, int level, const char* how) {
  const Picture double_ = DoublePictureOf(*LevelPictureFile(level));
  ASSERT_TRUE(g.imageOriginalTexturePart && g.imageDifferenceTexPart) << how;
  const Picture& original = *g.imageOriginalTexturePart;
  const Picture& difference = *g.imageDifferenceTexPart;
  ASSERT_EQ(original.Height(), 350);
  auto at = [](const Picture& p, int x, int rowFromTop) { return p.GetPixel(x, p.Height() - 1 - rowFromTop); };
  int wrongOriginal = 0, wrongDifference = 0, patched = 0;
  for (int row = 0; row < 350; ++row) {
    for (int x = 0; x < 480; ++x) {
      int source = row + 25;
      for (int k = 0; k < 5; ++k) {
        const int top = g.imageY[k] - 25;
        if (x >= g.imageX[k] && x < g.imageX[k] + g.imageWidth[k] && row >= top && row < top + g.imageHeight[k]) {
          source = row + 375;
        }
      }
      if (source != row + 25) ++patched;
      if (at(original, x, row) != at(double_, x, row + 25)) ++wrongOriginal;
      if (at(difference, x, row) != at(double_, x, source)) ++wrongDifference;
    }
  }
  EXPECT_GT(patched, 0) << how;
  EXPECT_EQ(wrongOriginal, 0) << how << ": pixels of the original picture";
  EXPECT_EQ(wrongDifference, 0) << how << ": pixels of the difference picture";
}

// The same level set up from a picture decoded ahead (through the loading mask) and from one
// decoded by the set-up itself shows the same two pictures, patches in their places.
TEST(LevelPrefetchTest, ALevelSetUpFromItsPictureDecodedAheadShowsWhatItsOwnDecodingShows) {
  testing::GeneratedGame game(0);
  GameManager& g = game.game();
  GameManager::currentLevel = 10;
  g.NextLevel();
  WorkerPool::Shared().WaitIdle();
  GameManager::currentLevel = 57;
  ASSERT_FALSE(g.LevelPictureDecodedAhead(57));
  g.NextLevel();
  ExpectLevelPictures(g, 57, "decoded by the set-up");
  const Picture original = *g.imageOriginalTexturePart, difference = *g.imageDifferenceTexPart;

  GameManager::currentLevel = 30;
  g.NextLevel();
  WorkerPool::Shared().WaitIdle();
  g.PlayLevelBook(57);
  WorkerPool::Shared().WaitIdle();
  ASSERT_TRUE(g.LevelPictureDecodedAhead(57));
  for (int frame = 0; frame < 60 && g.loadMask->ActiveSelf(); ++frame) game.scene->Tick(1.0 / 60);
  ASSERT_FALSE(g.LevelPictureDecodedAhead(57)) << "the set-up took it";
  ExpectLevelPictures(g, 57, "decoded ahead");
  EXPECT_TRUE(SamePixels(original, *g.imageOriginalTexturePart));
  EXPECT_TRUE(SamePixels(difference, *g.imageDifferenceTexPart));
}

}  // namespace
}  // namespace glimmer
