#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/worker_pool.h"

namespace glimmer {
namespace {

// Jobs that note how many of them run at the same moment.
struct Overlap {
  std::atomic<int> running{0};
  std::atomic<int> most{0};
  void Job() {
    const int now = ++running;
    int seen = most.load();
    while (now > seen && !most.compare_exchange_weak(seen, now)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    --running;
  }
};

TEST(WorkerPoolTest, LimitedToOneJobAtATimeItRunsEveryJobInTurnAndTheLimitCanBeRaisedAgain) {
  WorkerPool pool(2);
  Overlap both;
  for (int i = 0; i < 6; ++i) pool.Submit([&] { both.Job(); });
  pool.WaitIdle();
  EXPECT_EQ(both.most.load(), 2) << "two threads run two jobs at once";

  pool.LimitParallelJobs(1);
  Overlap one;
  std::atomic<int> done{0};
  for (int i = 0; i < 6; ++i) pool.Submit([&] {
    one.Job();
    ++done;
  });
  pool.WaitIdle();
  EXPECT_EQ(done.load(), 6);
  EXPECT_EQ(one.most.load(), 1);

  // Raised while jobs wait behind the limit: the held-back thread starts at once.
  Overlap raised;
  for (int i = 0; i < 6; ++i) pool.Submit([&] { raised.Job(); });
  pool.LimitParallelJobs(2);
  pool.WaitIdle();
  EXPECT_EQ(raised.most.load(), 2);
}

}  // namespace
}  // namespace glimmer
