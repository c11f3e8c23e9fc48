/*
 * Checks which freed memory blocks BigBlockPool keeps, which requests they serve and how its byte
 * counts follow them. Tests with a pool of their own can expect exact counts, while the shared
 * pool is compared with a reading taken beforehand. A block is freed with the same byte count it
 * was requested with. Tests that depend on reuse are skipped where the pool keeps no blocks.
 */
#include "platform/core/big_block_pool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace glimmer {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

std::size_t Page() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

TEST(BigBlockPoolTest, AFreedBlockServesTheNextRequestOfAboutItsSize) {
  if (!BigBlockPool::KeepsBlocks()) GTEST_SKIP() << "under a sanitizer no block is kept";
  BigBlockPool pool(32 * kMiB);
  void* first = pool.Allocate(3 * kMiB + 5);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % Page(), 0u);
  std::memset(first, 7, 3 * kMiB + 5);  // every page is writable
  // Sizes are rounded up to whole pages, so the 5 bytes over 3 MiB cost one page more.
  EXPECT_EQ(pool.BytesInUse(), 3 * kMiB + Page());
  pool.Free(first, 3 * kMiB + 5);
  EXPECT_EQ(pool.BytesInUse(), 0u);
  EXPECT_EQ(pool.KeptBytes(), 3 * kMiB + Page());

  struct Case {
    const char* what;
    std::size_t bytes;
    bool reused;
  } const cases[] = {
      {"larger than the kept block", 4 * kMiB, false},
      {"much smaller", 1 * kMiB, false},
      {"the same size", 3 * kMiB + 5, true},
      {"a little smaller", 3 * kMiB - 64 * 1024, true},
  };
  // The cases share one pool and depend on their order: the first two leave fresh blocks of 4 and
  // 1 MiB kept beside the first one, well under the 32 MiB limit, so the third also shows that the
  // best fitting block is chosen.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t freshBefore = pool.FreshBlocks();
    void* block = pool.Allocate(c.bytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block == first, c.reused);
    EXPECT_EQ(pool.FreshBlocks(), freshBefore + (c.reused ? 0 : 1));
    // A reused block is cut to the request, so freeing it keeps the books right.
    std::memset(block, 1, c.bytes);
    pool.Free(block, c.bytes);
    EXPECT_EQ(pool.BytesInUse(), 0u);
  }
}

TEST(BigBlockPoolTest, KeepsNoMoreThanItsLimitAndLetsTheOldestGoFirst) {
  if (!BigBlockPool::KeepsBlocks()) GTEST_SKIP() << "under a sanitizer no block is kept";
  BigBlockPool pool(5 * kMiB);
  std::vector<void*> blocks;
  for (int i = 0; i < 3; ++i) blocks.push_back(pool.Allocate(2 * kMiB));
  for (void* block : blocks) pool.Free(block, 2 * kMiB);
  // Three 2 MiB blocks do not fit in 5: the first freed went back.
  EXPECT_EQ(pool.KeptBytes(), 4 * kMiB);
  void* a = pool.Allocate(2 * kMiB);
  void* b = pool.Allocate(2 * kMiB);
  // Either order of reuse is accepted; what matters is that blocks[0] is not among them.
  EXPECT_TRUE((a == blocks[1] && b == blocks[2]) || (a == blocks[2] && b == blocks[1]));
  const std::uint64_t fresh = pool.FreshBlocks();
  // Both kept blocks are in use again, so this request can only be met with new memory.
  void* c = pool.Allocate(2 * kMiB);
  EXPECT_EQ(pool.FreshBlocks(), fresh + 1);

  // A block above the limit is never kept.
  void* huge = pool.Allocate(6 * kMiB);
  // Nothing was kept before this call, so a count of zero afterwards shows that the 6 MiB block
  // went straight back.
  pool.Free(huge, 6 * kMiB);
  EXPECT_EQ(pool.KeptBytes(), 0u);
  for (void* block : {a, b, c}) pool.Free(block, 2 * kMiB);
  pool.ReleaseKept();
  EXPECT_EQ(pool.KeptBytes(), 0u);
  EXPECT_EQ(pool.BytesInUse(), 0u);
}

TEST(BigBlockPoolTest, VectorsOfBigBlocksComeFromTheSharedPool) {
  BigBlockPool& pool = BigBlockPool::Shared();
  const std::size_t before = pool.BytesInUse();
  {
    // These 400 bytes do not go through the pool, while the million or so elements of the next
    // vector take 4 MiB and do.
    std::vector<std::uint32_t, BigBlockAllocator<std::uint32_t>> small(100, 1);
    EXPECT_EQ(pool.BytesInUse(), before);
    std::vector<std::uint32_t, BigBlockAllocator<std::uint32_t>> big(kMiB, 2);
    EXPECT_GE(pool.BytesInUse(), before + 4 * kMiB);
    // Moving hands over the block itself, so it is freed once, at the end of the scope.
    auto moved = std::move(big);
    EXPECT_EQ(moved[kMiB - 1], 2u);
  }
  EXPECT_EQ(pool.BytesInUse(), before);
}

}  // namespace
}  // namespace glimmer
