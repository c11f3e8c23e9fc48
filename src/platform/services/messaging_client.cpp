/*
 * One list holds link, message and token subscribers alike, and each delivery calls, in
 * subscription order, the entries whose handler for that kind is set. A subscription's handle
 * keeps a plain pointer to the client and removes its entry by id when destroyed, so the client
 * must outlive its handles.
 */
#include "platform/services/messaging_client.h"

#include <algorithm>

namespace glimmer {

DynamicLinkSubscription::~DynamicLinkSubscription() {
  if (client_) client_->Unsubscribe(id_);
}

std::unique_ptr<DynamicLinkSubscription> MessagingClient::Add(Subscriber subscriber) {
  // Replaces the 0 the Subscribe calls pass in. Ids count up from 1 and are not handed out again,
  // so a late Unsubscribe cannot hit a newer entry.
  subscriber.id = nextId_++;
  const int id = subscriber.id;
  subscribers_.push_back(std::move(subscriber));
  return std::make_unique<DynamicLinkSubscription>(*this, id);
}

std::unique_ptr<DynamicLinkSubscription> MessagingClient::SubscribeDynamicLinks(LinkHandler handler) {
  return Add({0, std::move(handler), {}, {}});
}

std::unique_ptr<DynamicLinkSubscription> MessagingClient::SubscribeMessages(MessageHandler handler) {
  return Add({0, {}, std::move(handler), {}});
}

std::unique_ptr<DynamicLinkSubscription> MessagingClient::SubscribeTokens(TokenHandler handler) {
  return Add({0, {}, {}, std::move(handler)});
}

void MessagingClient::Unsubscribe(int id) {
  std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

// Each delivery walks a copy: a handler may unsubscribe.
void MessagingClient::DeliverDynamicLink(const std::string& url) {
  // A subscriber removed by an earlier handler in this loop is still called this once; one added
  // meanwhile waits for the next delivery.
  const auto subscribers = subscribers_;
  for (const Subscriber& s : subscribers) {
    if (s.link) s.link(url);
  }
}

void MessagingClient::DeliverMessage(const PushMessage& message) {
  const auto subscribers = subscribers_;
  for (const Subscriber& s : subscribers) {
    if (s.message) s.message(message);
  }
}

void MessagingClient::DeliverToken(const std::string& token) {
  const auto subscribers = subscribers_;
  for (const Subscriber& s : subscribers) {
    if (s.token) s.token(token);
  }
}

std::size_t MessagingClient::SubscriberCount() const { return subscribers_.size(); }

}  // namespace glimmer
