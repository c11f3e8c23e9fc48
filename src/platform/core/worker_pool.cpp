#include "platform/core/worker_pool.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace glimmer {

int WorkerPool::CoresBesideMainThread() {
  int cores = 0;
#if defined(__linux__)
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
#endif
  if (cores <= 0) cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::max(1, cores - 1);
}

WorkerPool& WorkerPool::Shared() {
  // Never destroyed: a job may still be running while statics are torn down at exit.
  static WorkerPool* pool = new WorkerPool(2);
  return *pool;
}

WorkerPool::WorkerPool(int threads) : parallel_(std::max(1, threads)) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Work(); });
}

void WorkerPool::LimitParallelJobs(int jobs) {
  {
    std::lock_guard lock(mutex_);
    parallel_ = std::max(1, jobs);
  }
  wake_.notify_all();
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Submit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerPool::SubmitUrgent(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    urgent_.push_back(std::move(job));
  }
  wake_.notify_one();
}

std::size_t WorkerPool::Pending() const {
  std::lock_guard lock(mutex_);
  return jobs_.size() + urgent_.size();
}

void WorkerPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && urgent_.empty() && running_ == 0; });
}

void WorkerPool::Work() {
#if defined(__linux__)
  // Below the main thread: a worker woken onto the main thread's core waits for the frame there
  // (or for another core) instead of taking it over for a slice of several milliseconds.
  constexpr int kBelowTheMainThread = 10;
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBelowTheMainThread);
#endif
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || ((!jobs_.empty() || !urgent_.empty()) && running_ < parallel_); });
      std::deque<std::function<void()>>& queue = urgent_.empty() ? jobs_ : urgent_;
      if (queue.empty()) return;  // stopping, and nothing left to run
      job = std::move(queue.front());
      queue.pop_front();
      ++running_;
    }
    job();
    job = nullptr;  // what the job holds goes before it counts as done
    {
      std::lock_guard lock(mutex_);
      --running_;
    }
    wake_.notify_one();  // a thread held back by the limit may take the next job
    idle_.notify_all();
  }
}

}  // namespace glimmer
