/*
 * Opens a bundle on a worker thread and hands over the outcome under a mutex. The release store to
 * done_ comes last, so a caller that sees IsDone() true finds the result or the error in place.
 */
#include "platform/assets/bundle_load_request.h"

#include "platform/assets/content_bundle.h"

namespace glimmer {

BundleLoadRequest::BundleLoadRequest(std::filesystem::path path) : path_(std::move(path)) {
  worker_ = std::thread([this] { Run(); });
}

BundleLoadRequest::~BundleLoadRequest() {
  // OpenWithProgress looks at the flag only before each chunk of entry data, so the join can still
  // wait while the archive is opened and listed.
  cancel_.store(true, std::memory_order_relaxed);
  if (worker_.joinable()) worker_.join();
}

void BundleLoadRequest::Run() {
  std::string error;
  std::unique_ptr<ContentBundle> bundle = ContentBundle::OpenWithProgress(
      path_, &error,
      [this](float value) { progress_.store(value, std::memory_order_relaxed); }, &cancel_);
  {
    std::lock_guard lock(mutex_);
    result_ = std::move(bundle);
    if (!result_) error_ = error.empty() ? "the bundle could not be opened" : error;
  }
  // Progress reaches 1 after a failure too, so it does not tell success.
  progress_.store(1.0f, std::memory_order_relaxed);
  done_.store(true, std::memory_order_release);
}

std::unique_ptr<ContentBundle> BundleLoadRequest::TakeResult() {
  if (!IsDone()) return nullptr;
  std::lock_guard lock(mutex_);
  return std::move(result_);
}

std::string BundleLoadRequest::Error() const {
  if (!IsDone()) return {};
  std::lock_guard lock(mutex_);
  return error_;
}

}  // namespace glimmer
