#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/component.h"

namespace glimmer {

// Outside services answer on their own schedule, some from their own threads. Their
// notifications are queued here and handed to the game on the main thread, once per frame,
// by the ServiceNotificationPump in the scene: a handler never runs inside a service's call.
class ServiceNotifications {
 public:
  // Thread-safe.
  static void Post(std::function<void()> notification);
  // Runs what was posted before this call, in order; main thread only.
  static void Deliver();
  // Drops everything queued (a new game in the same process).
  static void Clear();

 private:
  static inline std::mutex mutex_;
  static inline std::vector<std::function<void()>> queue_;
};

// Delivers the service notifications at the start of each frame's per-frame calls.
class ServiceNotificationPump : public Component {
 protected:
  void OnFrame() override { ServiceNotifications::Deliver(); }
};

}  // namespace glimmer
