#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace glimmer {

// A few threads that run jobs handed over by the main thread: decoding ahead, disk work. Jobs
// run in the order given (urgent ones first), never on the main thread; a job reports back through state it shares
// with its caller (see the callers), since nothing here resumes game code.
class WorkerPool {
 public:
  // The engine's pool of two threads, made on first use and kept for the whole run.
  static WorkerPool& Shared();

  explicit WorkerPool(int threads);
  // Runs the jobs already handed over, then joins the threads.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Submit(std::function<void()> job);
  // Runs before every job waiting that was not submitted this way (the player waits for it).
  void SubmitUrgent(std::function<void()> job);
  // At most `jobs` (at least one) run at once from now on; the others wait their turn in order.
  void LimitParallelJobs(int jobs);
  // The cores this program may run on, less the main thread's (at least one).
  static int CoresBesideMainThread();
  // Jobs handed over and not yet started.
  std::size_t Pending() const;
  // Blocks until every job handed over so far has run (for tests and measurements: the game
  // itself never waits on the pool).
  void WaitIdle();

 private:
  void Work();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  int running_ = 0;
  int parallel_;
  std::deque<std::function<void()>> jobs_;
  std::deque<std::function<void()>> urgent_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace glimmer
