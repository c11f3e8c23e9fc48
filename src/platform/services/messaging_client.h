#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace glimmer {

class MessagingClient;

// Keeps a subscription; destroying it unsubscribes.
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

// A push message as the messaging service delivers it.
struct PushMessage {
  struct Notification {
    std::optional<std::string> title;
    std::optional<std::string> body;
  };
  // Delivered because the player opened a system notification.
  bool notificationOpened = false;
  std::optional<Notification> notification;
  // The data payload in the order it was sent.
  std::vector<std::pair<std::string, std::string>> data;
};

// Push messages, the messaging token and dynamic links. Notifications are handed to the
// subscribers on the main thread.
class MessagingClient {
 public:
  using LinkHandler = std::function<void(const std::string& url)>;
  using MessageHandler = std::function<void(const PushMessage& message)>;
  using TokenHandler = std::function<void(const std::string& token)>;

  virtual ~MessagingClient() = default;

  std::unique_ptr<DynamicLinkSubscription> SubscribeDynamicLinks(LinkHandler handler);
  std::unique_ptr<DynamicLinkSubscription> SubscribeMessages(MessageHandler handler);
  std::unique_ptr<DynamicLinkSubscription> SubscribeTokens(TokenHandler handler);
  void Unsubscribe(int id);
  // Hands a received link, message or token to every subscriber of its kind.
  void DeliverDynamicLink(const std::string& url);
  void DeliverMessage(const PushMessage& message);
  void DeliverToken(const std::string& token);
  std::size_t SubscriberCount() const;

  static MessagingClient* Installed() { return installed_.get(); }
  static void Install(std::unique_ptr<MessagingClient> client) { installed_ = std::move(client); }

 private:
  struct Subscriber {
    int id;
    LinkHandler link;
    MessageHandler message;
    TokenHandler token;
  };
  std::unique_ptr<DynamicLinkSubscription> Add(Subscriber subscriber);

  std::vector<Subscriber> subscribers_;
  int nextId_ = 1;
  static inline std::unique_ptr<MessagingClient> installed_;
};

}  // namespace glimmer
