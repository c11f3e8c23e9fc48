#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace glimmer::content {

// The two service endpoints the game's desktop clients talk to, for tests and demos:
//   POST /collect    an analytics batch {"install", "events": [...]}; recorded, answered 204
//   GET  /collect    the events recorded so far, as a JSON array
//   GET  /messages   a server-sent event stream of push messages (event "message")
//   POST /messages   sends its JSON body as a message to every open stream
// Collecting can be switched off (answers 503) to play a collector that is down.
class ServiceEndpoints {
 public:
  ServiceEndpoints();
  ~ServiceEndpoints();

  void Register(httplib::Server& server);

  std::vector<nlohmann::json> ReceivedEvents() const;
  std::size_t BatchCount() const;
  void SetCollecting(bool collecting);

  // Queues the message for every stream open now; returns how many there are.
  std::size_t SendMessage(const std::string& json);
  std::size_t OpenStreams() const;
  // Ends every stream (the server is stopping).
  void Close();

 private:
  struct Stream {
    std::deque<std::string> waiting;
  };

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<nlohmann::json> events_;
  std::size_t batches_ = 0;
  bool collecting_ = true;
  bool closing_ = false;
  std::vector<std::shared_ptr<Stream>> streams_;
};

}  // namespace glimmer::content
