#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/async_operation.h"

namespace glimmer {

class ContentBundle;

// An asynchronous opening of a content bundle. The work runs on a worker thread; the main
// thread polls IsDone() and Progress() and then takes the result. Destroying the request early
// stops the work and waits for the worker, so nothing outlives it.
class BundleLoadRequest : public AsyncOperation {
 public:
  explicit BundleLoadRequest(std::filesystem::path path);
  ~BundleLoadRequest() override;
  BundleLoadRequest(const BundleLoadRequest&) = delete;
  BundleLoadRequest& operator=(const BundleLoadRequest&) = delete;

  bool IsDone() const override { return done_.load(std::memory_order_acquire); }
  float Progress() const override { return progress_.load(std::memory_order_relaxed); }

  // The opened bundle once done, exactly once; nullptr before, after a failure, or if taken.
  std::unique_ptr<ContentBundle> TakeResult();
  // Why the opening failed; empty while running or after a success.
  std::string Error() const;
  const std::filesystem::path& Path() const { return path_; }

 private:
  void Run();

  const std::filesystem::path path_;
  std::atomic<bool> done_{false};
  std::atomic<bool> cancel_{false};
  std::atomic<float> progress_{0.0f};
  mutable std::mutex mutex_;
  std::unique_ptr<ContentBundle> result_;
  std::string error_;
  std::thread worker_;
};

}  // namespace glimmer
