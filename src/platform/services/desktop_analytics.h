#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/analytics_client.h"

namespace glimmer {

class AnalyticsQueue;

// The desktop's analytics: each event becomes a JSON object that a worker thread appends to the
// durable queue in the data directory; when a collector address is set, the same thread sends
// the queue's oldest events to it in JSON batches over HTTP POST, removes them once the
// collector answered 2xx, and otherwise tries again later with a growing pause. Logging costs
// the frame only the making of the object and a hand-over under a lock.
//
// A batch: {"install": id, "userProperties": {...}, "events": [{"id", "name", "timeMs",
// "params"}...]}. An event sent twice (the answer was lost) keeps its id.
class DesktopAnalytics : public AnalyticsClient {
 public:
  struct Options {
    std::filesystem::path directory;
    // Empty: events stay in the queue.
    std::string collectorAddress;
    std::size_t capacity = 10000;
    std::size_t batchSize = 100;
    std::chrono::milliseconds firstRetry{1000};
    std::chrono::milliseconds longestRetry{60000};
  };

  explicit DesktopAnalytics(Options options);
  // Writes what is still waiting, then stops the worker.
  ~DesktopAnalytics() override;

  DependencyStatus CheckDependencies() override;
  void FixDependencies(std::function<void()> done) override;
  void SetCollectionEnabled(bool enabled) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::string& parameter, long long value) override;

  // Blocks until every event logged so far is in the queue (and, with a collector, until one
  // send has been tried since). For shutdown and tests.
  void Flush();
  // Events in the queue, as the worker last saw it.
  std::size_t Queued() const;
  std::size_t Sent() const;

 private:
  void Enqueue(std::string body);
  void Work();
  // Sends the oldest batch; true if it was accepted.
  bool SendBatch(AnalyticsQueue& queue);

  Options options_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable flushed_;
  std::vector<std::string> pending_;
  std::map<std::string, std::string> userProperties_;
  bool collectionEnabled_ = true;
  bool stopping_ = false;
  std::uint64_t logged_ = 0;
  std::uint64_t written_ = 0;
  std::uint64_t flushRequests_ = 0;
  std::uint64_t flushesDone_ = 0;
  std::size_t queued_ = 0;
  std::size_t sent_ = 0;
  // The worker has tried to open the queue; available_ says whether it could.
  bool opened_ = false;
  bool available_ = false;
  std::thread worker_;
};

}  // namespace glimmer
