#include "platform/core/heap_release.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/worker_pool.h"

namespace glimmer {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Runs frames until the release checks once, and waits for a release it started.
bool CheckOnce(HeapRelease& release) {
  bool released = false;
  for (int i = 0; i < HeapRelease::kFramesBetweenChecks; ++i) released = release.EndFrame() || released;
  WorkerPool::Shared().WaitIdle();
  return released;
}

TEST(HeapReleaseTest, FreedPagesGoBackOncePastTheSlackAndOnlyThen) {
  if (HeapRelease::HeapInUseBytes() == 0 || HeapRelease::ResidentAnonymousBytes() == 0) {
    GTEST_SKIP() << "the heap here is not glibc's";
  }
  HeapRelease release;
  CheckOnce(release);  // whatever the test program left free before

  // Blocks small enough to come from the arena, freed every other one: holes that trimming the
  // heap's top alone could not hand back.
  std::vector<std::unique_ptr<char[]>> blocks;
  for (std::size_t i = 0; i < 3 * HeapRelease::kSlackBytes / (64 * 1024); ++i) {
    blocks.emplace_back(new char[64 * 1024]);
    std::memset(blocks.back().get(), 1, 64 * 1024);
  }
  for (std::size_t i = 0; i < blocks.size(); i += 2) blocks[i].reset();
  const std::size_t before = HeapRelease::ResidentAnonymousBytes();
  const std::size_t freed = blocks.size() / 2 * 64 * 1024;
  ASSERT_GT(freed, HeapRelease::kSlackBytes);

  EXPECT_FALSE(release.EndFrame()) << "checks only every few frames";
  EXPECT_TRUE(CheckOnce(release));
  EXPECT_LT(HeapRelease::ResidentAnonymousBytes() + freed / 2, before);
  EXPECT_FALSE(CheckOnce(release)) << "nothing left to hand back";
  EXPECT_EQ(release.Releases(), 1u);
}

}  // namespace
}  // namespace glimmer
