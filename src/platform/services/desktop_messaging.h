#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "platform/services/messaging_client.h"

namespace glimmer {

// The desktop's push messages: a server-sent event stream from a messages address, kept open
// by a worker thread that reconnects with a growing pause. An event "token" carries the
// messaging token; an event "message" (or one without a name) carries a message as JSON:
// {"notification": {"title", "body"}, "data": {key: value, ...}, "notificationOpened": bool}.
// Every message reaches the subscribers on the main thread.
class DesktopMessaging : public MessagingClient {
 public:
  // Empty address: no messages arrive (deep links still do).
  explicit DesktopMessaging(std::string address = "");
  ~DesktopMessaging() override;

  // A message from the JSON of one event's data; nullopt when it is no message.
  static std::optional<PushMessage> ParseMessage(const std::string& json);
  // True once the stream has sent something.
  bool Connected() const { return connected_; }

  // Parses stream bytes as they arrive (public for the stream's write callback).
  void Feed(const char* bytes, std::size_t size);

 private:
  void Run();
  void Dispatch();

  std::string address_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> connected_{false};
  std::string line_;
  std::string eventName_;
  std::string eventData_;
  std::thread worker_;
};

}  // namespace glimmer
