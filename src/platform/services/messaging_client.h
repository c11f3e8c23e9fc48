#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glimmer {

class MessagingClient;

// Keeps a dynamic-link subscription; destroying it unsubscribes.
class DynamicLinkSubscription {
 public:
  DynamicLinkSubscription(MessagingClient& client, int id) : client_(&client), id_(id) {}
  DynamicLinkSubscription(const DynamicLinkSubscription&) = delete;
  DynamicLinkSubscription& operator=(const DynamicLinkSubscription&) = delete;
  ~DynamicLinkSubscription();

 private:
  MessagingClient* client_;
  int id_;
};

// Push messages and dynamic links. Notifications arrive on the main thread.
class MessagingClient {
 public:
  using LinkHandler = std::function<void(const std::string& url)>;

  virtual ~MessagingClient() = default;

  std::unique_ptr<DynamicLinkSubscription> SubscribeDynamicLinks(LinkHandler handler);
  void Unsubscribe(int id);
  // Hands a received link to every subscriber.
  void DeliverDynamicLink(const std::string& url);
  std::size_t SubscriberCount() const;

  static MessagingClient* Installed() { return installed_.get(); }
  static void Install(std::unique_ptr<MessagingClient> client) { installed_ = std::move(client); }

 private:
  struct Subscriber {
    int id;
    LinkHandler handler;
  };
  std::vector<Subscriber> subscribers_;
  int nextId_ = 1;
  static inline std::unique_ptr<MessagingClient> installed_;
};

}  // namespace glimmer
