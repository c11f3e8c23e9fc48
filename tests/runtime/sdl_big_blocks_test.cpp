#include "platform/sdl/sdl_big_blocks.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/core/big_block_pool.h"

namespace glimmer {
namespace {

constexpr std::size_t kBig = std::size_t{1} << 20;

bool Holds(const void* memory, std::size_t bytes, std::uint8_t value) {
  const auto* p = static_cast<const std::uint8_t*>(memory);
  for (std::size_t i = 0; i < bytes; ++i) {
    if (p[i] != value) return false;
  }
  return true;
}

TEST(SdlBigBlocksTest, SdlsBigBlocksComeFromThePoolAndKeepTheirBytesAcrossReallocations) {
  if (!BigBlockPool::KeepsBlocks()) GTEST_SKIP() << "under a sanitizer SDL keeps the sanitizer's allocator";
  SdlBigBlocks::Install();
  SdlBigBlocks::Install();  // a second runtime installs again: nothing changes
  BigBlockPool& pool = BigBlockPool::Shared();
  const std::size_t before = pool.BytesInUse();

  void* small = SDL_malloc(100);
  ASSERT_NE(small, nullptr);
  std::memset(small, 3, 100);
  EXPECT_EQ(pool.BytesInUse(), before);
  // Small to big, big to bigger, big to small: the bytes follow the block each time.
  void* grown = SDL_realloc(small, kBig);
  ASSERT_NE(grown, nullptr);
  EXPECT_GE(pool.BytesInUse(), before + kBig);
  EXPECT_TRUE(Holds(grown, 100, 3));
  std::memset(grown, 4, kBig);
  void* bigger = SDL_realloc(grown, 2 * kBig);
  ASSERT_NE(bigger, nullptr);
  EXPECT_TRUE(Holds(bigger, kBig, 4));
  void* shrunk = SDL_realloc(bigger, 50);
  ASSERT_NE(shrunk, nullptr);
  EXPECT_TRUE(Holds(shrunk, 50, 4));
  EXPECT_EQ(pool.BytesInUse(), before);
  SDL_free(shrunk);

  // A block the pool hands out again still holds its last user's bytes; calloc's must not.
  void* dirty = SDL_malloc(kBig);
  ASSERT_NE(dirty, nullptr);
  std::memset(dirty, 9, kBig);
  SDL_free(dirty);
  void* cleared = SDL_calloc(kBig / 4, 4);
  ASSERT_NE(cleared, nullptr);
  EXPECT_TRUE(Holds(cleared, kBig, 0));
  SDL_free(cleared);
  EXPECT_EQ(pool.BytesInUse(), before);

  // A surface, as the software renderer makes for every texture.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 512, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  EXPECT_GE(pool.BytesInUse(), before + 1024 * 512 * 4);
  SDL_FreeSurface(surface);
  EXPECT_EQ(pool.BytesInUse(), before);
}

}  // namespace
}  // namespace glimmer
