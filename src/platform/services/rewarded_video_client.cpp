/*
 * Turns a client's Notify calls into deferred handler calls: each one wraps its arguments in a
 * function, and Broadcast posts that to ServiceNotifications, whose next delivery runs it for the
 * registered handlers.
 */
#include "platform/services/rewarded_video_client.h"

#include <algorithm>

#include "platform/services/service_notifications.h"

namespace glimmer {

int RewardedVideoClient::AddHandlers(Handlers handlers) {
  const int id = nextId_++;
  handlers_.push_back({id, std::move(handlers)});
  return id;
}

void RewardedVideoClient::RemoveHandlers(int id) {
  std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

void RewardedVideoClient::Broadcast(std::function<void(const Handlers&)> call) {
  // The queued function holds this client's address, so the client has to exist until the queue is
  // delivered or cleared.
  ServiceNotifications::Post([this, call = std::move(call)] {
    // Copied at delivery, not at posting: handlers added in between are called, and those removed
    // in between are not.
    const auto entries = handlers_;
    for (const Entry& entry : entries) call(entry.handlers);
  });
}

void RewardedVideoClient::NotifyLoaded() {
  Broadcast([](const Handlers& h) {
    if (h.loaded) h.loaded();
  });
}

void RewardedVideoClient::NotifyFailedToLoad(const std::string& reason) {
  // The reason is captured by value because the caller's string may be gone by delivery.
  Broadcast([reason](const Handlers& h) {
    if (h.failedToLoad) h.failedToLoad(reason);
  });
}

void RewardedVideoClient::NotifyRewarded(double amount) {
  Broadcast([amount](const Handlers& h) {
    if (h.rewarded) h.rewarded(amount);
  });
}

void RewardedVideoClient::NotifyClosed() {
  Broadcast([](const Handlers& h) {
    if (h.closed) h.closed();
  });
}

void RewardedVideoClient::NotifyLeftApplication() {
  Broadcast([](const Handlers& h) {
    if (h.leftApplication) h.leftApplication();
  });
}

}  // namespace glimmer
