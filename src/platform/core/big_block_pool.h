#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace glimmer {

// Pixel buffers of a megabyte and more (pictures, scaled copies, the renderer's surfaces) come
// from here rather than from the C allocator.
//
// Every level change frees and allocates the same few sizes again. glibc keeps such blocks in its
// heap once one was freed (its mmap threshold rises), where they fragment it, and how much of the
// heap is resident then depends on when the last trim ran: the memory figure swung by tens of
// megabytes from run to run. Here each block is its own mapping. A freed one is kept for the next
// request of about its size, since reusing it faults no pages (a fresh 8 MB block costs a few
// milliseconds of page faults, a frame's budget); past kKeptBytes the longest unused go back to
// the system at once. So what is held beyond what is in use is bounded and the same for the same
// sequence of sizes, whatever the timing.
class BigBlockPool {
 public:
  // Smaller requests go to the C allocator.
  static constexpr std::size_t kMinBytes = std::size_t{256} << 10;
  static constexpr std::size_t kKeptBytes = std::size_t{16} << 20;

  static BigBlockPool& Shared();
  // False under a sanitizer: blocks then come from its heap, whose checks mapped memory would
  // escape, and none is kept.
  static bool KeepsBlocks();

  explicit BigBlockPool(std::size_t keptBytes = kKeptBytes) : keptLimit_(keptBytes) {}
  ~BigBlockPool();
  BigBlockPool(const BigBlockPool&) = delete;
  BigBlockPool& operator=(const BigBlockPool&) = delete;

  // At least `bytes` (kMinBytes or more), page-aligned; nullptr when the system has no memory.
  // The contents are whatever the block's last user left.
  void* Allocate(std::size_t bytes);
  // `bytes` as asked for in Allocate.
  void Free(void* block, std::size_t bytes);
  // Hands every kept block back.
  void ReleaseKept();

  // Blocks given out now and their bytes (page-rounded); kept blocks and their bytes.
  std::size_t BytesInUse() const;
  std::size_t KeptBytes() const;
  // Fresh mappings so far (for tests and benchmarks: each one faults its pages anew).
  std::uint64_t FreshBlocks() const;

 private:
  struct Kept {
    void* block;
    std::size_t bytes;
    std::uint64_t freedAt;
  };
  static std::size_t Rounded(std::size_t bytes);

  const std::size_t keptLimit_;
  mutable std::mutex mutex_;
  std::vector<Kept> kept_;
  std::size_t keptBytes_ = 0;
  std::size_t inUseBytes_ = 0;
  std::uint64_t frees_ = 0;
  std::uint64_t fresh_ = 0;
};

// A standard allocator that takes big blocks from BigBlockPool::Shared() and small ones from
// operator new, for the pixel vectors of pictures and copies.
template <typename T>
struct BigBlockAllocator {
  using value_type = T;
  BigBlockAllocator() noexcept = default;
  template <typename U>
  BigBlockAllocator(const BigBlockAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < BigBlockPool::kMinBytes) return static_cast<T*>(::operator new(bytes));
    void* block = BigBlockPool::Shared().Allocate(bytes);
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t count) noexcept {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < BigBlockPool::kMinBytes) {
      ::operator delete(block);
    } else {
      BigBlockPool::Shared().Free(block, bytes);
    }
  }
  template <typename U>
  bool operator==(const BigBlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace glimmer
