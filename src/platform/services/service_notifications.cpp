/*
 * A mutex-guarded queue that carries callbacks from other threads to the one calling Deliver.
 */
#include "platform/services/service_notifications.h"

#include <utility>

namespace glimmer {

void ServiceNotifications::Post(std::function<void()> notification) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(notification));
}

void ServiceNotifications::Deliver() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(queue_);
  }
  // Runs unlocked, so a notification may call Post; what it posts waits for the next Deliver.
  for (auto& notification : ready) notification();
}

void ServiceNotifications::Clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

}  // namespace glimmer
