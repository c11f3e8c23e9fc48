#pragma once

namespace glimmer {

// Something that finishes later (a bundle load, an HTTP request). Polled on the main thread;
// a routine can wait for it with `co_await WaitFor(operation)`.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool IsDone() const = 0;
  // 0 to 1.
  virtual float Progress() const = 0;
};

}  // namespace glimmer
