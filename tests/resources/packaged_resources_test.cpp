/*
 * Checks how pictures and texts are loaded by path below a root folder, and when they are cached,
 * shared and let go. The fixture writes small files into a temporary root and loads them through
 * resources_. A shared picture is told from a second copy by comparing pointers and by
 * Picture::LiveCount, which is read at the start of a test and compared with later. Decoding ahead
 * runs on the shared WorkerPool, so the tests call WaitIdle before they rely on finished work.
 */
#include "platform/assets/packaged_resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <thread>
#include <vector>

#include "platform/core/worker_pool.h"

namespace glimmer {
namespace {

class PackagedResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    root_ = std::filesystem::temp_directory_path() /
            ("glimmer_resources_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Opening an output file does not create its folder, so the ones the tests write into are made
    // up front.
    std::filesystem::create_directories(root_ / "Sprites");
    std::filesystem::create_directories(root_ / "Localization" / "Language");
    resources_.SetRoot(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // RGB24 stores no alpha, so colours must be given with alpha 255 to compare equal when read
  // back. The ASSERT leaves only this helper: a test goes on after a failed write.
  void WritePicture(const std::string& path, Color32 color) {
    Picture picture(4, 3, PixelFormat::RGB24);
    picture.Fill(color);
    ASSERT_TRUE(picture.SavePngFile(root_ / (path + ".png")));
  }
  void WriteFile(const std::string& relative, const std::string& bytes) {
    // Binary mode keeps line ends as given. The unnamed stream is closed at the end of the
    // statement, so the bytes are on disk before the next load.
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }

  std::filesystem::path root_;
  // Points at no real folder until SetUp sets the root.
  PackagedResources resources_{"/nonexistent"};
};

TEST_F(PackagedResourcesTest, PicturesAreCachedAndSharedWhileHeld) {
  WritePicture("Sprites/settingsSoundOn", {10, 200, 30, 255});
  const long before = Picture::LiveCount();
  std::shared_ptr<Picture> first = resources_.LoadPicture("Sprites/settingsSoundOn");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetPixel(3, 2), (Color32{10, 200, 30, 255}));
  // Pointer equality: the same picture, not an equal one decoded again.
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
  // The caller's pointer was the last one, since the cache had let go a line earlier. Leaving out
  // either step would keep the picture alive.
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
  // The results are dropped at once, so b and c are held by the cache alone.
  resources_.LoadPicture("Sprites/b");
  resources_.LoadPicture("Sprites/c");
  ASSERT_TRUE(resources_.LoadText("Localization/Language/status"));
  EXPECT_EQ(Picture::LiveCount(), before + 3);

  EXPECT_EQ(resources_.UnloadUnusedAssets(), 3);  // b, c and the text
  EXPECT_EQ(Picture::LiveCount(), before + 1);
  EXPECT_EQ(resources_.LoadPicture("Sprites/a"), kept);  // the held one stayed cached
  // The held picture is not counted, so a second call with nothing new finds nothing to drop.
  EXPECT_EQ(resources_.UnloadUnusedAssets(), 0);

  kept.reset();  // now only the cache holds it
  EXPECT_EQ(Picture::LiveCount(), before + 1);
  EXPECT_EQ(resources_.UnloadUnusedAssets(), 1);
  EXPECT_EQ(Picture::LiveCount(), before);
}

TEST_F(PackagedResourcesTest, TextsAreByteExact) {
  // Mixes CRLF, a lone carriage return and bytes outside ASCII. Any conversion of line ends or
  // encoding would make the comparison fail.
  const std::string table = "English;Start\r\nDeutsch;Los\r\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A;\r\n";
  WriteFile("Localization/Language/status.txt", table);
  EXPECT_EQ(resources_.LoadText("Localization/Language/status"), table);
  WriteFile("Localization/Language/status.txt", "changed");
  EXPECT_EQ(resources_.LoadText("Localization/Language/status"), table);  // cached
  // Until the path is released, the cached text hides the change on disk.
  resources_.Release("Localization/Language/status");
  EXPECT_EQ(resources_.LoadText("Localization/Language/status"), "changed");
  WriteFile("Localization/Language/empty.txt", "");
  // An empty file gives an empty text, which differs from the nullopt of a missing one.
  EXPECT_EQ(resources_.LoadText("Localization/Language/empty"), "");
}

TEST_F(PackagedResourcesTest, MissingCorruptAndRefusedResources) {
  // The PNG signature is right and the rest is junk, so the file passes a look at its first bytes
  // and fails in decoding.
  WriteFile("Sprites/broken.png", "\x89PNG\r\n\x1a\n not really");
  // This file lies directly in the root, so "./outside" and "Sprites/../outside" lead to an
  // existing file and are refused for their spelling alone.
  WriteFile("outside.txt", "secret");
  const long before = Picture::LiveCount();
  EXPECT_EQ(resources_.LoadPicture("Sprites/absent"), nullptr);
  EXPECT_EQ(resources_.LoadPicture("Sprites/broken"), nullptr);
  EXPECT_EQ(resources_.LoadText("Localization/absent"), std::nullopt);
  EXPECT_EQ(Picture::LiveCount(), before);
  // Exists looks only for the file and does not decode it, so true does not promise that loading
  // works.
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
  // The plain spelling of the same file is accepted.
  EXPECT_TRUE(resources_.Exists("outside"));
}

TEST_F(PackagedResourcesTest, ChangingTheRootLetsGoOfTheCache) {
  WritePicture("Sprites/a", {9, 9, 9, 255});
  const long before = Picture::LiveCount();
  std::shared_ptr<Picture> held = resources_.LoadPicture("Sprites/a");
  resources_.LoadText("Sprites/a");
  // The cache is keyed by paths relative to the root, so entries kept across the change would
  // answer for files of the old folder.
  resources_.SetRoot("/nonexistent");
  EXPECT_EQ(resources_.LoadPicture("Sprites/a"), nullptr);
  EXPECT_EQ(held->GetPixel(0, 0), (Color32{9, 9, 9, 255}));  // callers keep what they hold
  held.reset();
  EXPECT_EQ(Picture::LiveCount(), before);
}

// Decoded ahead or not, a path is one picture: asked for at once (taken over before a worker
// starts it, or waited for while one decodes it) or after the workers are done.
TEST_F(PackagedResourcesTest, PicturesDecodedAheadAreTheOnesLoadPictureGives) {
  WritePicture("Sprites/a", {10, 20, 30, 255});
  WritePicture("Sprites/b", {40, 50, 60, 255});
  WriteFile("Sprites/broken.png", "\x89PNG\r\n\x1a\n not really");
  const long before = Picture::LiveCount();
  // Whether a load takes over a job, waits for it or finds it done depends on timing, so the steps
  // are repeated to meet the different cases.
  for (int round = 0; round < 20; ++round) {
    // Even rounds hand out all jobs at once, odd rounds one after another.
    const auto pace = round % 2 ? PackagedResources::Pace::OneAtATime : PackagedResources::Pace::AllAtOnce;
    // The broken, absent and refused paths must neither stop the good ones nor leave a picture
    // behind.
    resources_.DecodeAhead({"Sprites/a", "Sprites/b", "Sprites/broken", "Sprites/absent", "../outside"}, pace);
    // Asked for without waiting, so a worker may not have started on it yet or may be in the
    // middle of it.
    std::shared_ptr<Picture> a = resources_.LoadPicture("Sprites/a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetPixel(3, 2), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(resources_.LoadPicture("Sprites/broken"), nullptr);
    EXPECT_EQ(resources_.LoadPicture("Sprites/absent"), nullptr);
    // From here on b has been decoded, so this load takes the finished picture.
    WorkerPool::Shared().WaitIdle();
    std::shared_ptr<Picture> b = resources_.LoadPicture("Sprites/b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetPixel(0, 0), (Color32{40, 50, 60, 255}));
    EXPECT_EQ(resources_.LoadPicture("Sprites/a"), a);
    EXPECT_EQ(resources_.LoadPicture("Sprites/b"), b);
    // Two pictures for five paths: a second copy of a or b, or a remnant of the broken one, would
    // raise the count.
    EXPECT_EQ(Picture::LiveCount(), before + 2) << "round " << round;
    // Asking again for what is cached decodes nothing more.
    resources_.DecodeAhead({"Sprites/a", "Sprites/b"});
    WorkerPool::Shared().WaitIdle();
    EXPECT_EQ(Picture::LiveCount(), before + 2);
    // Both pointers must go before the unloading, or the pictures would stay cached and the next
    // round would decode nothing.
    a.reset();
    b.reset();
    EXPECT_EQ(resources_.UnloadUnusedAssets(), 2);
    EXPECT_EQ(Picture::LiveCount(), before);
  }
}

// Threads loading side by side decode each path once and all get the one picture.
TEST_F(PackagedResourcesTest, ThreadsLoadingTheSamePicturesShareThem) {
  const std::vector<std::string> paths = {"Sprites/a", "Sprites/b", "Sprites/c"};
  // The red value is the index, which gives each file a content of its own.
  for (std::size_t i = 0; i < paths.size(); ++i) WritePicture(paths[i], {static_cast<std::uint8_t>(i), 9, 9, 255});
  const long before = Picture::LiveCount();
  for (int round = 0; round < 10; ++round) {
    // One list for each thread, all created before the threads start, so each thread appends to
    // its own list and no lock is needed.
    std::vector<std::vector<std::shared_ptr<Picture>>> got(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < got.size(); ++t) {
      // t is captured by value because the loop changes it while earlier threads are still
      // running.
      threads.emplace_back([&, t] {
        // The start is shifted by the thread number: thread 0 loads a, b, c and thread 1 loads b,
        // c, a. Thread 3 starts at a again, so it competes with thread 0 for the same file.
        for (std::size_t i = 0; i < paths.size(); ++i) got[t].push_back(resources_.LoadPicture(paths[(i + t) % 3]));
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t t = 0; t < got.size(); ++t) {
      for (std::size_t i = 0; i < paths.size(); ++i) {
        ASSERT_TRUE(got[t][i]);
        // Thread 0 loaded in the order of paths, so got[0][k] is the picture of paths[k]. Entry i
        // of thread t belongs to index (i + t) % 3.
        EXPECT_EQ(got[t][i], got[0][(i + t) % 3]) << "thread " << t << " " << paths[(i + t) % 3];
      }
    }
    EXPECT_EQ(Picture::LiveCount(), before + 3);
    // The lists hold the pictures, so they are emptied first. Otherwise the unloading would keep
    // all three.
    got.clear();
    resources_.UnloadUnusedAssets();
    EXPECT_EQ(Picture::LiveCount(), before);
  }
}

// Decoding one at a time keeps at most one of its jobs waiting in the pool, so work handed to the
// pool meanwhile waits for one picture, not for all of them.
TEST_F(PackagedResourcesTest, PicturesDecodedAheadOneAtATimeLeaveThePoolToOthers) {
  std::vector<std::string> paths;
  for (int i = 0; i < 30; ++i) {
    paths.push_back("Sprites/p" + std::to_string(i));
    WritePicture(paths.back(), {static_cast<std::uint8_t>(i), 1, 1, 255});
  }
  // Starts from an empty pool, so that Pending counts only the jobs of this test.
  WorkerPool::Shared().WaitIdle();
  resources_.DecodeAhead(paths, PackagedResources::Pace::OneAtATime);
  EXPECT_LE(WorkerPool::Shared().Pending(), 1u);
  // Waits for the whole chain and not just the job now queued. The pool must not count as idle
  // between one picture and the next.
  WorkerPool::Shared().WaitIdle();
  // Read after the decoding, so it already includes the 30 pictures. A load that had to decode
  // would raise the count above it.
  const long before = Picture::LiveCount();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::shared_ptr<Picture> picture = resources_.LoadPicture(paths[i]);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetPixel(0, 0).r, i);
  }
  EXPECT_EQ(Picture::LiveCount(), before) << "every one was decoded ahead";
}

// Nobody asked: the next unloading lets them go. Another root: what was decoded from the old one
// is never given out.
TEST_F(PackagedResourcesTest, PicturesDecodedAheadGoWithUnloadingAndWithTheRoot) {
  WritePicture("Sprites/a", {1, 2, 3, 255});
  const long before = Picture::LiveCount();
  resources_.DecodeAhead({"Sprites/a"});
  WorkerPool::Shared().WaitIdle();
  // The picture exists and is cached although no caller has asked for it.
  EXPECT_EQ(Picture::LiveCount(), before + 1);
  EXPECT_EQ(resources_.UnloadUnusedAssets(), 1);
  EXPECT_EQ(Picture::LiveCount(), before);

  // A sibling of root_, not a folder inside it, so TearDown does not remove it and the test does
  // so itself at the end.
  const std::filesystem::path other = root_.string() + "_other";
  std::filesystem::create_directories(other / "Sprites");
  {
    // The block ends the life of this picture before the live count is compared again.
    Picture replacement(4, 3, PixelFormat::RGB24);
    replacement.Fill({7, 8, 9, 255});
    ASSERT_TRUE(replacement.SavePngFile(other / "Sprites/a.png"));
  }
  resources_.DecodeAhead({"Sprites/a"});
  WorkerPool::Shared().WaitIdle();
  // The picture from the old root is finished by now and has the same relative path. The colour
  // tells them apart: 1, 2, 3 would be the old file and 7, 8, 9 is the new one.
  resources_.SetRoot(other);
  std::shared_ptr<Picture> a = resources_.LoadPicture("Sprites/a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetPixel(0, 0), (Color32{7, 8, 9, 255}));
  // Released before the unloading, so that the cache is the only holder and can drop it.
  a.reset();
  resources_.UnloadUnusedAssets();
  EXPECT_EQ(Picture::LiveCount(), before);
  std::filesystem::remove_all(other);
}

TEST(PackagedResourcesInstanceTest, DefaultsToTheBuildsResourceDirectory) {
  // The directory is a macro fixed when the tests are built. The tests above change the root of
  // their own object and not of this shared one, so the default still stands whatever the order of
  // the tests.
  EXPECT_EQ(PackagedResources::Instance().Root(), std::filesystem::path(GLIMMER_DEFAULT_RESOURCE_DIR));
  EXPECT_EQ(&PackagedResources::Instance(), &PackagedResources::Instance());
}

}  // namespace
}  // namespace glimmer
