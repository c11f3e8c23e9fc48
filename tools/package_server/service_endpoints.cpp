/*
 * Records analytics batches and passes posted messages on to open event streams. Register installs
 * the handlers, which then run on the server's threads and share the event list, the stream list
 * and the flags under mutex_. Each open stream has its own queue: SendMessage fills all the queues
 * and signals wake_, and the stream's provider empties its queue into the response. Close ends the
 * streams for good, as closing_ is not reset.
 */
#include "service_endpoints.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>

namespace glimmer::content {

namespace {
// The largest batch the collector takes; the game sends far less.
constexpr std::size_t kLargestBody = 4 * 1024 * 1024;
}  // namespace

ServiceEndpoints::ServiceEndpoints() = default;
ServiceEndpoints::~ServiceEndpoints() { Close(); }

// The handlers keep this pointer, so the object must outlive the server's use of them.
// PackageServer declares services_ before server_ for that order of destruction.
void ServiceEndpoints::Register(httplib::Server& server) {
  server.Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
    {
      // Locked only for the check, so parsing a large batch does not hold up the streams.
      std::lock_guard lock(mutex_);
      if (!collecting_) {
        response.status = 503;
        return;
      }
    }
    if (request.body.size() > kLargestBody) {
      response.status = 413;
      return;
    }
    // With exceptions switched off, bad JSON comes back as a discarded value.
    const auto batch = nlohmann::json::parse(request.body, nullptr, false);
    if (batch.is_discarded() || !batch.is_object() || !batch.contains("events") || !batch["events"].is_array()) {
      response.status = 400;
      response.set_content("a batch is {\"events\": [...]}\n", "text/plain");
      return;
    }
    std::lock_guard lock(mutex_);
    // A batch of three events adds 1 here and 3 to events_; an empty array still counts as a
    // batch.
    ++batches_;
    for (const auto& event : batch["events"]) events_.push_back(event);
    response.status = 204;
  });
  server.Get("/collect", [this](const httplib::Request&, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    response.set_content(nlohmann::json(events_).dump(), "application/json");
  });
  server.Post("/messages", [this](const httplib::Request& request, httplib::Response& response) {
    const auto message = nlohmann::json::parse(request.body, nullptr, false);
    if (message.is_discarded() || !message.is_object()) {
      response.status = 400;
      return;
    }
    response.set_content(std::to_string(SendMessage(message.dump())) + "\n", "text/plain");
  });
  server.Get("/messages", [this](const httplib::Request&, httplib::Response& response) {
    // Shared by the list and the two callbacks below. Being listed before the response starts, it
    // already collects messages sent in the meantime.
    auto stream = std::make_shared<Stream>();
    {
      std::lock_guard lock(mutex_);
      streams_.push_back(stream);
    }
    response.set_header("Cache-Control", "no-cache");
    response.set_chunked_content_provider(
        "text/event-stream",
        [this, stream, greeted = false](std::size_t, httplib::DataSink& sink) mutable {
          // A line that starts with a colon is a comment in an event stream; this one gives the
          // client its first bytes without waiting for a message.
          if (!greeted) {
            greeted = true;
            const std::string hello = ": connected\n\n";
            return sink.write(hello.data(), hello.size());
          }
          std::unique_lock lock(mutex_);
          // The wait releases the mutex, and its time limit leads to the idle line below.
          wake_.wait_for(lock, std::chrono::milliseconds(200), [&] { return closing_ || !stream->waiting.empty(); });
          if (closing_) return false;
          std::string out;
          while (!stream->waiting.empty()) {
            out += "event: message\ndata: " + stream->waiting.front() + "\n\n";
            stream->waiting.pop_front();
          }
          // Unlocked before writing, so a slow client cannot block the other streams or
          // SendMessage.
          lock.unlock();
          // Regular writes reveal a client that has gone, so its stream can be removed.
          if (out.empty()) out = ": idle\n\n";
          return sink.write(out.data(), out.size());
        },
        [this, stream](bool) {
          // Runs when the response ends, completed or not; otherwise SendMessage would go on
          // filling and counting a dead stream.
          std::lock_guard lock(mutex_);
          std::erase(streams_, stream);
        });
  });
}

std::vector<nlohmann::json> ServiceEndpoints::ReceivedEvents() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::size_t ServiceEndpoints::BatchCount() const {
  std::lock_guard lock(mutex_);
  return batches_;
}

void ServiceEndpoints::SetCollecting(bool collecting) {
  std::lock_guard lock(mutex_);
  collecting_ = collecting;
}

std::size_t ServiceEndpoints::SendMessage(const std::string& json) {
  std::size_t count = 0;
  {
    std::lock_guard lock(mutex_);
    // One event is one line of data.
    std::string line = json;
    // In valid JSON a raw newline can only stand between tokens, so a space keeps the meaning.
    std::replace(line.begin(), line.end(), '\n', ' ');
    for (auto& stream : streams_) stream->waiting.push_back(line);
    count = streams_.size();
  }
  // All streams wait on one condition variable and each has a new message, so all must wake.
  wake_.notify_all();
  return count;
}

std::size_t ServiceEndpoints::OpenStreams() const {
  std::lock_guard lock(mutex_);
  return streams_.size();
}

void ServiceEndpoints::Close() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so a stream cannot miss it between testing the flag and going to sleep.
    closing_ = true;
  }
  wake_.notify_all();
}

}  // namespace glimmer::content
