/*
 * Compares the process's resident anonymous memory with what the heap and the big block pool hold,
 * and trims glibc's heap when the gap grows too wide. EndFrame drives this through framesWaiting_:
 * at -1 it checks at intervals, from 0 up a release is due and waits for a quick frame. Without
 * glibc, or under a sanitizer, both measurements return 0, so no release falls due.
 */
#include "platform/core/heap_release.h"

#include <cstdio>

#include "platform/core/big_block_pool.h"

#include "platform/core/sanitized_heap.h"

#if defined(__GLIBC__) && !defined(GLIMMER_SANITIZED_HEAP)
#define GLIMMER_GLIBC_HEAP 1
#include <malloc.h>
#include <unistd.h>
#endif

namespace glimmer {

void HeapRelease::ShareOneArena() {
#if defined(GLIMMER_GLIBC_HEAP)
  mallopt(M_ARENA_MAX, 1);
#endif
}

std::size_t HeapRelease::HeapInUseBytes() {
#if defined(GLIMMER_GLIBC_HEAP)
  const struct mallinfo2 info = mallinfo2();
  // Blocks that malloc mapped one by one are counted apart from the arenas' blocks, hence the sum.
  return info.uordblks + info.hblkhd;
#else
  return 0;
#endif
}

std::size_t HeapRelease::ResidentAnonymousBytes() {
#if defined(GLIMMER_GLIBC_HEAP)
  // statm: size, resident, shared (file-backed), ... in pages.
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (!file) return 0;
  unsigned long size = 0, resident = 0, shared = 0;
  const int read = std::fscanf(file, "%lu %lu %lu", &size, &resident, &shared);
  std::fclose(file);
  if (read != 3 || shared > resident) return 0;
  return static_cast<std::size_t>(resident - shared) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#else
  return 0;
#endif
}

void HeapRelease::ReleaseFreePages() {
#if defined(GLIMMER_GLIBC_HEAP)
  malloc_trim(0);
#endif
}

bool HeapRelease::EndFrame(double frameSeconds) {
  if (framesWaiting_ < 0 && --framesUntilCheck_ <= 0) {
    framesUntilCheck_ = kFramesBetweenChecks;
    const std::size_t resident = ResidentAnonymousBytes();
    const std::size_t inUse = HeapInUseBytes();
    // The big block pool's mappings are resident too, but no trim of the heap touches them.
    const BigBlockPool& pool = BigBlockPool::Shared();
    const std::size_t pooled = pool.BytesInUse() + pool.KeptBytes();
    // A zero means a measurement is unavailable, so nothing is concluded from it. With 40 MiB in
    // use and 10 MiB pooled, a release falls due above 58 MiB resident.
    if (resident > 0 && inUse > 0 && resident > inUse + pooled + kSlackBytes) framesWaiting_ = 0;
  }
  if (framesWaiting_ < 0) return false;
  // Only slow frames raise the counter. After 300 of them the next frame releases even if it is
  // slow too.
  if (frameSeconds >= kQuietFrameSeconds && framesWaiting_++ < kMaxFramesWaitingForQuiet) return false;
  framesWaiting_ = -1;
  ReleaseFreePages();
  ++releases_;
  return true;
}

}  // namespace glimmer
