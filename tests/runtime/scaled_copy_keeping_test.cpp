#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/big_block_pool.h"
#include "platform/core/worker_pool.h"
#include "platform/graphics/picture.h"
#include "platform/sdl/scaled_texture_cache.h"
#include "runtime/busy_workers.h"

namespace glimmer {
namespace {

// Kept as pixels (as headless): no SDL renderer is needed.
class ScaledCopyKeepingTest : public ::testing::Test {
 protected:
  static constexpr int kRegion[4] = {0, 0, 300, 200};
  // 600 x 400 x 4 bytes: a big block, freed the way full-screen copies are.
  static constexpr int kWidth = 600, kHeight = 400;
  static constexpr std::size_t kCopyBytes = std::size_t{kWidth} * kHeight * 4;

  void SetUp() override {
    picture_ = std::make_shared<Picture>(300, 200);
    picture_->Fill({200, 40, 90, 255});
    picture_->Apply();
  }
  void TearDown() override { WorkerPool::Shared().WaitIdle(); }

  // Frames that ask for the copy until it is ready (the worker given time to scale between
  // frames); the frames that took, or -1.
  int FramesUntilReady(const std::shared_ptr<Picture>& picture) {
    for (int frame = 0; frame < 10; ++frame) {
      if (copies_.Get(picture, kRegion, kWidth, kHeight).Ready()) {
        copies_.EndFrame();
        return frame;
      }
      copies_.EndFrame();
      WorkerPool::Shared().WaitIdle();
    }
    return -1;
  }
  void Idle(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames; ++i) copies_.EndFrame();
  }
  bool Held() { return copies_.Size() == 1 && copies_.Bytes() == kCopyBytes; }

  ScaledTextureCache copies_{nullptr, true};
  std::shared_ptr<Picture> picture_;
};

TEST_F(ScaledCopyKeepingTest, ACopyBackAfterIdlingOutIsScaledAtOnceAndKeptThroughALikeGap) {
  constexpr std::uint64_t kIdle = ScaledTextureCache::kIdleFrames;
  ASSERT_EQ(FramesUntilReady(picture_), 2) << "a new copy waits a frame to see that it holds still";
  Idle(kIdle + 30);
  ASSERT_EQ(copies_.Size(), 0u) << "unused, it idles out as any copy";

  EXPECT_EQ(FramesUntilReady(picture_), 1) << "back: scaled at the first ask";
  // Away for kIdle + 31 frames; kept unused for twice that now.
  Idle(kIdle + 60);
  EXPECT_TRUE(Held()) << "kept through a gap like the one it came back after";
  EXPECT_TRUE(copies_.Get(picture_, kRegion, kWidth, kHeight).Ready());
  copies_.EndFrame();

  // Away longer than it is kept for: it goes, and its next return learns the longer gap.
  Idle(2 * (kIdle + 31) + 5);
  EXPECT_EQ(copies_.Size(), 0u);
  EXPECT_EQ(FramesUntilReady(picture_), 1);
  Idle(2 * (kIdle + 31) + 5);
  EXPECT_TRUE(Held());
}

TEST_F(ScaledCopyKeepingTest, ACopyThatWasNeverMadeDoesNotCountAsComingBack) {
  // Asked for in one frame only (a size in passing), it never became a copy.
  EXPECT_FALSE(copies_.Get(picture_, kRegion, kWidth, kHeight).Ready());
  copies_.EndFrame();
  Idle(ScaledTextureCache::kIdleFrames + 5);
  EXPECT_EQ(FramesUntilReady(picture_), 2);
  Idle(ScaledTextureCache::kIdleFrames + 5);
  EXPECT_EQ(copies_.Size(), 0u);
}

TEST_F(ScaledCopyKeepingTest, AKeptCopyStillGoesWhenItsPictureDiesOrChanges) {
  for (const bool dies : {true, false}) {
    SCOPED_TRACE(dies ? "the picture dies" : "the picture changes");
    auto picture = std::make_shared<Picture>(300, 200);
    picture->Fill({10, 20, 30, 255});
    ASSERT_EQ(FramesUntilReady(picture), 2);
    Idle(ScaledTextureCache::kIdleFrames + 10);
    ASSERT_EQ(FramesUntilReady(picture), 1);
    ASSERT_TRUE(Held());
    WorkerPool::Shared().WaitIdle();
    const std::size_t blocksBefore = BigBlockPool::Shared().BytesInUse();
    if (dies) {
      picture.reset();
      copies_.EndFrame();
      EXPECT_EQ(copies_.Size(), 0u);
    } else {
      picture->SetPixel(3, 3, {255, 255, 255, 255});
      picture->Apply();
      EXPECT_FALSE(copies_.Get(picture, kRegion, kWidth, kHeight).Ready()) << "the old copy is not drawn any more";
      copies_.EndFrame();
    }
    EXPECT_EQ(copies_.Bytes(), 0u);
    WorkerPool::Shared().WaitIdle();
    EXPECT_LE(BigBlockPool::Shared().BytesInUse() + kCopyBytes, blocksBefore) << "its pixels were given back";
    if (!dies) {
      EXPECT_EQ(FramesUntilReady(picture), 1) << "a changed picture waits a frame to show it holds still";
      picture.reset();
      copies_.EndFrame();
    }
    ASSERT_EQ(copies_.Size(), 0u);
  }
}

TEST_F(ScaledCopyKeepingTest, OverBudgetTheLeastRecentlyUsedGoEvenWhenKeptLonger) {
  // Flat copies are made at once: 12 MB each, four of them and the picture's copy over the budget.
  constexpr int kFlatWidth = 1536, kFlatHeight = 2048;
  const std::uint8_t colours[5][4] = {{1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255}, {4, 0, 0, 255}, {5, 0, 0, 255}};
  auto flat = [&](int k) { return copies_.GetFlat(kFlatWidth, kFlatHeight, colours[k]).Ready(); };
  auto makeFlat = [&](int k) {
    flat(k);
    copies_.EndFrame();
    ASSERT_TRUE(flat(k));
    copies_.EndFrame();
  };

  // The picture's copy comes back, so it is kept long, but it is the least recently used.
  ASSERT_EQ(FramesUntilReady(picture_), 2);
  Idle(ScaledTextureCache::kIdleFrames + 10);
  ASSERT_EQ(FramesUntilReady(picture_), 1);
  for (int k = 0; k < 3; ++k) makeFlat(k);
  EXPECT_EQ(copies_.Size(), 4u);
  makeFlat(3);  // 4 x 12 MB and the picture's copy: over 48 MB
  EXPECT_LE(copies_.Bytes(), ScaledTextureCache::kMaxBytes);
  EXPECT_FALSE(copies_.Get(picture_, kRegion, kWidth, kHeight).Ready()) << "the oldest went first";
  copies_.EndFrame();
  WorkerPool::Shared().WaitIdle();
  // Made room, and back: made at the first ask. Now the flat made first is the oldest.
  EXPECT_TRUE(copies_.Get(picture_, kRegion, kWidth, kHeight).Ready());
  copies_.EndFrame();
  EXPECT_LE(copies_.Bytes(), ScaledTextureCache::kMaxBytes);
  EXPECT_FALSE(flat(0));
  copies_.EndFrame();

  // Then the flat used longest ago, not one used again meanwhile.
  ASSERT_TRUE(flat(1));
  copies_.EndFrame();
  makeFlat(4);
  EXPECT_LE(copies_.Bytes(), ScaledTextureCache::kMaxBytes);
  EXPECT_TRUE(flat(1));
  EXPECT_FALSE(flat(2));
  EXPECT_TRUE(flat(3));
  EXPECT_TRUE(flat(4));
  EXPECT_TRUE(copies_.Get(picture_, kRegion, kWidth, kHeight).Ready());
  copies_.EndFrame();
}

// Giving megabytes back to the system takes the main thread over a millisecond: a copy is freed
// on the worker pool, and only once the frame that drew it is over.
TEST_F(ScaledCopyKeepingTest, ADeadPicturesCopyIsFreedOnAWorkerAfterTheFrameThatDrewIt) {
  ASSERT_EQ(FramesUntilReady(picture_), 2);
  const ScaledTextureCache::Copy copy = copies_.Get(picture_, kRegion, kWidth, kHeight);
  ASSERT_TRUE(copy.Ready());
  ASSERT_NE(copy.pixels, nullptr);
  const std::vector<std::uint32_t> drawn(copy.pixels, copy.pixels + std::size_t{kWidth} * kHeight);
  WorkerPool::Shared().WaitIdle();
  const std::size_t blocksBefore = BigBlockPool::Shared().BytesInUse();

  picture_.reset();  // the scene lets go of it while the frame still draws the copy
  EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), copy.pixels)) << "what the frame draws is still there";

  // Both workers busy: the copy must wait for one of them.
  testing::BusyWorkers busy;
  copies_.EndFrame();
  EXPECT_EQ(copies_.Size(), 0u);
  EXPECT_EQ(copies_.Bytes(), 0u);
  EXPECT_EQ(BigBlockPool::Shared().BytesInUse(), blocksBefore) << "not freed on the main thread";
  busy.Release();
  WorkerPool::Shared().WaitIdle();
  EXPECT_LE(BigBlockPool::Shared().BytesInUse() + kCopyBytes, blocksBefore) << "freed on a worker";
}

}  // namespace
}  // namespace glimmer
