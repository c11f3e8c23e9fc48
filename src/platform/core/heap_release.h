#pragma once

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <memory>

namespace glimmer {

// Hands the memory the C allocator keeps free back to the system once there is a lot of it.
//
// Pictures, textures and scaled copies are blocks of megabytes that come and go with every level
// and panel. glibc keeps what is freed for the next allocation (reusing it costs no page faults,
// which on a frame's budget matters: a fresh 10 MB block costs several milliseconds of them), so
// the resident memory stays at the highest the game ever needed. Past kSlackBytes of resident
// memory beyond what is in use, the free pages go back; below it they are kept for reuse.
class HeapRelease {
 public:
  static constexpr std::size_t kSlackBytes = std::size_t{8} << 20;
  static constexpr int kFramesBetweenChecks = 30;

  // Every thread allocates from the one arena, so that what a worker frees (a decoded or scaled
  // picture handed to the main thread) is reused by the main thread and can be handed back; a
  // worker's own arena would keep its largest job's blocks for good. Call before threads start.
  static void ShareOneArena();

  // Once a frame: every kFramesBetweenChecks frames, releases the free pages when resident memory
  // exceeds the heap in use by more than kSlackBytes, on the worker pool. True when it started a release.
  bool EndFrame();

  // What the heap holds in use, and the process's resident memory that no file backs (0 when
  // /proc cannot tell).
  static std::size_t HeapInUseBytes();
  static std::size_t ResidentAnonymousBytes();
  // Releases the free pages now.
  static void ReleaseFreePages();

  std::uint64_t Releases() const { return releases_; }

 private:
  int framesUntilCheck_ = kFramesBetweenChecks;
  std::uint64_t releases_ = 0;
  // Shared with the release job, which may outlive this.
  std::shared_ptr<std::atomic<bool>> releasing_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace glimmer
