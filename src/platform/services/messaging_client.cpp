#include "platform/services/messaging_client.h"

#include <algorithm>

namespace glimmer {

DynamicLinkSubscription::~DynamicLinkSubscription() {
  if (client_) client_->Unsubscribe(id_);
}

std::unique_ptr<DynamicLinkSubscription> MessagingClient::SubscribeDynamicLinks(LinkHandler handler) {
  const int id = nextId_++;
  subscribers_.push_back({id, std::move(handler)});
  return std::make_unique<DynamicLinkSubscription>(*this, id);
}

void MessagingClient::Unsubscribe(int id) {
  std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

void MessagingClient::DeliverDynamicLink(const std::string& url) {
  const auto subscribers = subscribers_;  // a handler may unsubscribe
  for (const Subscriber& s : subscribers) s.handler(url);
}

std::size_t MessagingClient::SubscriberCount() const { return subscribers_.size(); }

}  // namespace glimmer
