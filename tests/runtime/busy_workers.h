#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "platform/core/worker_pool.h"

namespace glimmer::testing {

// Keeps both threads of the shared worker pool busy until Release(): whatever is handed to the
// pool meanwhile waits in its queue.
class BusyWorkers {
 public:
  BusyWorkers() : state_(std::make_shared<State>()) {
    for (int i = 0; i < 2; ++i) {
      WorkerPool::Shared().Submit([state = state_] {
        ++state->waiting;
        while (!state->go.load()) std::this_thread::yield();
      });
    }
    while (state_->waiting.load() < 2) std::this_thread::yield();
  }
  ~BusyWorkers() { Release(); }
  BusyWorkers(const BusyWorkers&) = delete;
  BusyWorkers& operator=(const BusyWorkers&) = delete;

  void Release() { state_->go = true; }

 private:
  struct State {
    std::atomic<bool> go{false};
    std::atomic<int> waiting{0};
  };
  std::shared_ptr<State> state_;
};

}  // namespace glimmer::testing
