/*
 * Queues screenshot requests, oldest first, with the scale held to 1 to 4, until Take() hands them
 * over one by one.
 */
#include "platform/device/screen_capture.h"

#include <algorithm>

namespace glimmer {

void ScreenCapture::Ask(std::filesystem::path file, int scale) {
  requests_.push_back({std::move(file), std::clamp(scale, 1, 4)});
}

std::optional<ScreenCapture::Request> ScreenCapture::Take() {
  if (requests_.empty()) return std::nullopt;
  Request request = std::move(requests_.front());
  requests_.pop_front();
  return request;
}

}  // namespace glimmer
