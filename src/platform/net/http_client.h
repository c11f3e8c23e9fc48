#pragma once

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/http_request_options.h"

namespace glimmer {

class HttpRequest;
struct HttpTransfer;

// The engine's HTTP client: libcurl's multi interface run by a network thread of its own, so
// neither the transfers nor the disk writes of their bodies ever hold up a frame. The frame
// loop starts requests, polls their progress and aborts them; results are handed over through
// the request (see HttpRequest).
class HttpClient {
 public:
  static HttpClient& Instance();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a request. An address the client refuses, or a file it cannot open, gives a request
  // that is already done with a connection error.
  std::shared_ptr<HttpRequest> Send(HttpRequestOptions options);
  std::shared_ptr<HttpRequest> Get(const std::string& url, const std::filesystem::path& file);

  // Applies to requests sent afterwards.
  void SetDefaults(HttpClientDefaults defaults);
  HttpClientDefaults Defaults() const;

  // Lets the network thread notice an abort at once.
  void Wake();
  // Wake() unless the client is not running (never started, or already shut down at exit).
  static void WakeIfRunning();

 private:
  HttpClient();
  void Run();
  void AddPending();
  void RemoveAborted();
  void Detach(HttpTransfer& transfer);

  CURLM* multi_ = nullptr;
  mutable std::mutex mutex_;
  HttpClientDefaults defaults_;
  std::vector<std::shared_ptr<HttpTransfer>> pending_;
  // Network thread only.
  std::vector<std::shared_ptr<HttpTransfer>> running_;
  std::atomic<bool> stop_{false};
  static inline std::atomic<HttpClient*> running_client_{nullptr};
  std::thread worker_;
};

}  // namespace glimmer
