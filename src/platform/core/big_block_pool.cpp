#include "platform/core/big_block_pool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/sanitized_heap.h"

namespace glimmer {

namespace {

// A kept block serves a request up to this much smaller than itself: sizes of one kind (a level
// picture, a copy of one screen size) differ a little with alignment and padding.
constexpr std::size_t kLargerBy = 8;  // at most an eighth larger

void* Map(std::size_t bytes) {
  if (!BigBlockPool::KeepsBlocks()) return std::malloc(bytes);
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

void Unmap(void* block, std::size_t bytes) {
  if (BigBlockPool::KeepsBlocks()) {
    munmap(block, bytes);
  } else {
    std::free(block);
  }
}

}  // namespace

bool BigBlockPool::KeepsBlocks() {
#if defined(GLIMMER_SANITIZED_HEAP)
  return false;
#else
  return true;
#endif
}

BigBlockPool& BigBlockPool::Shared() {
  // Never destroyed: pictures held by statics are freed after main returns.
  static BigBlockPool* const pool = new BigBlockPool();
  return *pool;
}

BigBlockPool::~BigBlockPool() { ReleaseKept(); }

std::size_t BigBlockPool::Rounded(std::size_t bytes) {
  static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

void* BigBlockPool::Allocate(std::size_t bytes) {
  const std::size_t wanted = Rounded(bytes);
  void* reused = nullptr;
  std::size_t tail = 0;
  {
    std::lock_guard lock(mutex_);
    // The smallest kept block that fits and is not much larger.
    auto best = kept_.end();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      if (it->bytes >= wanted && it->bytes <= wanted + wanted / kLargerBy &&
          (best == kept_.end() || it->bytes < best->bytes)) {
        best = it;
      }
    }
    if (best != kept_.end()) {
      reused = best->block;
      tail = best->bytes - wanted;
      keptBytes_ -= best->bytes;
      kept_.erase(best);
    } else {
      ++fresh_;
    }
    inUseBytes_ += wanted;
  }
  if (reused) {
    // The tail beyond the request goes back, so the block is exactly what Free will be told.
    if (tail > 0) munmap(static_cast<char*>(reused) + wanted, tail);
    return reused;
  }
  void* block = Map(wanted);
  if (!block) {
    std::lock_guard lock(mutex_);
    inUseBytes_ -= wanted;
  }
  return block;
}

void BigBlockPool::Free(void* block, std::size_t bytes) {
  if (!block) return;
  const std::size_t size = Rounded(bytes);
  std::vector<Kept> dropped;
  {
    std::lock_guard lock(mutex_);
    inUseBytes_ -= size;
    if (size <= keptLimit_ && KeepsBlocks()) {
      kept_.push_back({block, size, ++frees_});
      keptBytes_ += size;
      block = nullptr;
      // Over the limit, the blocks freed longest ago go first.
      while (keptBytes_ > keptLimit_) {
        const auto oldest = std::min_element(kept_.begin(), kept_.end(),
                                             [](const Kept& a, const Kept& b) { return a.freedAt < b.freedAt; });
        keptBytes_ -= oldest->bytes;
        dropped.push_back(*oldest);
        kept_.erase(oldest);
      }
    }
  }
  // Unmapping outside the lock: other threads' allocations need not wait for it.
  if (block) Unmap(block, size);
  for (const Kept& kept : dropped) Unmap(kept.block, kept.bytes);
}

void BigBlockPool::ReleaseKept() {
  std::vector<Kept> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(kept_);
    keptBytes_ = 0;
  }
  for (const Kept& kept : dropped) Unmap(kept.block, kept.bytes);
}

std::size_t BigBlockPool::BytesInUse() const {
  std::lock_guard lock(mutex_);
  return inUseBytes_;
}

std::size_t BigBlockPool::KeptBytes() const {
  std::lock_guard lock(mutex_);
  return keptBytes_;
}

std::uint64_t BigBlockPool::FreshBlocks() const {
  std::lock_guard lock(mutex_);
  return fresh_;
}

}  // namespace glimmer
