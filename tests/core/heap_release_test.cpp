#include "platform/core/heap_release.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace glimmer {
namespace {

constexpr double kQuiet = 0.0;
constexpr double kBusy = 0.020;

// Frames of `seconds` each, up to and including the one that checks; true if any released.
bool CheckOnce(HeapRelease& release, double seconds) {
  bool released = false;
  for (int i = 0; i < HeapRelease::kFramesBetweenChecks; ++i) released = release.EndFrame(seconds) || released;
  return released;
}

// Blocks small enough to come from the arena, freed every other one: holes that trimming the
// heap's top alone could not hand back. Returns the bytes freed; `kept` holds the rest.
std::size_t LeaveFreeHoles(std::vector<std::unique_ptr<char[]>>& kept) {
  constexpr std::size_t kBlock = 64 * 1024;
  for (std::size_t i = 0; i < 3 * HeapRelease::kSlackBytes / kBlock; ++i) {
    kept.emplace_back(new char[kBlock]);
    std::memset(kept.back().get(), 1, kBlock);
  }
  for (std::size_t i = 0; i < kept.size(); i += 2) kept[i].reset();
  return kept.size() / 2 * kBlock;
}

bool GlibcHeap() { return HeapRelease::HeapInUseBytes() > 0 && HeapRelease::ResidentAnonymousBytes() > 0; }

TEST(HeapReleaseTest, FreedPagesGoBackOncePastTheSlackAndOnlyThen) {
  if (!GlibcHeap()) GTEST_SKIP() << "the heap here is not glibc's";
  HeapRelease release;
  CheckOnce(release, kQuiet);  // whatever the test program left free before
  const std::uint64_t before = release.Releases();

  std::vector<std::unique_ptr<char[]>> kept;
  const std::size_t freed = LeaveFreeHoles(kept);
  const std::size_t resident = HeapRelease::ResidentAnonymousBytes();
  ASSERT_GT(freed, HeapRelease::kSlackBytes);

  EXPECT_FALSE(release.EndFrame(kQuiet)) << "looks only every few frames";
  EXPECT_TRUE(CheckOnce(release, kQuiet));
  EXPECT_LT(HeapRelease::ResidentAnonymousBytes() + freed / 2, resident);
  EXPECT_FALSE(CheckOnce(release, kQuiet)) << "nothing left to hand back";
  EXPECT_EQ(release.Releases(), before + 1);
}

TEST(HeapReleaseTest, AReleaseWaitsForAQuietFrameButNotForEver) {
  if (!GlibcHeap()) GTEST_SKIP() << "the heap here is not glibc's";
  struct Case {
    const char* what;
    int busyFrames;  // frames after the check before a quiet one comes
    int releasedAfter;  // the frame after the check that releases (the check's own frame waits too)
  } const cases[] = {
      {"a quiet frame soon", 10, 10},
      {"no quiet frame", HeapRelease::kMaxFramesWaitingForQuiet + 50, HeapRelease::kMaxFramesWaitingForQuiet - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeapRelease release;
    CheckOnce(release, kQuiet);
    std::vector<std::unique_ptr<char[]>> kept;
    LeaveFreeHoles(kept);
    // The frame that checks is busy: nothing goes back yet.
    ASSERT_FALSE(CheckOnce(release, kBusy));
    int releasedAfter = -1;
    for (int frame = 0; frame <= c.busyFrames && releasedAfter < 0; ++frame) {
      if (release.EndFrame(frame < c.busyFrames ? kBusy : kQuiet)) releasedAfter = frame;
    }
    EXPECT_EQ(releasedAfter, c.releasedAfter);
  }
}

}  // namespace
}  // namespace glimmer
