#pragma once

#include <cstddef>
#include <cstdint>

namespace glimmer {

// Hands the memory the C allocator keeps free back to the system once there is a lot of it.
//
// The big pixel buffers come and go through BigBlockPool, which bounds what it keeps on its own;
// what is left here are the small blocks of everything else (layout, labels, strings, SDL's
// bookkeeping). glibc keeps what is freed for the next allocation, so the resident memory would
// stay at the most the game ever needed at once: past kSlackBytes of resident memory beyond what
// the heap and the pool hold, the free pages go back.
class HeapRelease {
 public:
  static constexpr std::size_t kSlackBytes = std::size_t{8} << 20;
  static constexpr int kFramesBetweenChecks = 30;
  // Handing pages back takes a millisecond or two: it waits for a frame with time to spare.
  static constexpr double kQuietFrameSeconds = 0.004;
  static constexpr int kMaxFramesWaitingForQuiet = 300;

  // Every thread allocates from the one arena, so that what a worker frees (a decoded or scaled
  // picture handed to the main thread) is reused by the main thread and can be handed back; a
  // worker's own arena would keep its largest job's blocks for good. Call before threads start.
  static void ShareOneArena();

  // Once a frame, with the time the frame took: every kFramesBetweenChecks frames it looks whether
  // resident memory exceeds the heap in use by more than kSlackBytes; if so, the free pages go back
  // after the next frame shorter than kQuietFrameSeconds, or after kMaxFramesWaitingForQuiet frames
  // without one. On the main thread: a release elsewhere would hold the allocator's lock, and
  // whatever the frame allocated would wait for it anyway. True when it released.
  bool EndFrame(double frameSeconds);

  // What the heap holds in use, and the process's resident memory that no file backs (0 when
  // /proc cannot tell).
  static std::size_t HeapInUseBytes();
  static std::size_t ResidentAnonymousBytes();
  // Releases the free pages now.
  static void ReleaseFreePages();

  std::uint64_t Releases() const { return releases_; }

 private:
  int framesUntilCheck_ = kFramesBetweenChecks;
  // Frames since a release was found due; -1 when none is.
  int framesWaiting_ = -1;
  std::uint64_t releases_ = 0;
};

}  // namespace glimmer
