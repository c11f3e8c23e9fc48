/*
 * Runs transfers on one worker thread around a single curl multi handle. Send queues a transfer in
 * pending_ under mutex_ and wakes the worker, which moves it to running_, drives it and hands the
 * result to Complete. running_ has no lock: the worker alone touches it until the destructor has
 * joined that thread.
 */
#include "platform/net/http_client.h"

#include <algorithm>

#include "platform/net/address_policy.h"
#include "platform/net/http_request.h"
#include "platform/net/http_transfer.h"

namespace glimmer {

HttpClient& HttpClient::Instance() {
  static HttpClient client;
  return client;
}

HttpClient::HttpClient() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  worker_ = std::thread([this] { Run(); });
  running_client_.store(this);
}

// Goes through the published pointer because Instance() would create a client just to wake it.
void HttpClient::WakeIfRunning() {
  if (HttpClient* client = running_client_.load()) client->Wake();
}

HttpClient::~HttpClient() {
  running_client_.store(nullptr);
  // Set before the wake-up, so that the worker sees it once out of its poll and leaves the loop.
  stop_.store(true);
  Wake();
  if (worker_.joinable()) worker_.join();
  for (auto& transfer : running_) Detach(*transfer);
  running_.clear();
  curl_multi_cleanup(multi_);
  curl_global_cleanup();
}

void HttpClient::SetDefaults(HttpClientDefaults defaults) {
  std::lock_guard lock(mutex_);
  defaults_ = std::move(defaults);
}

HttpClientDefaults HttpClient::Defaults() const {
  std::lock_guard lock(mutex_);
  return defaults_;
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const std::filesystem::path& file) {
  HttpRequestOptions options;
  options.url = url;
  options.file = file;
  return Send(std::move(options));
}

std::shared_ptr<HttpRequest> HttpClient::Send(HttpRequestOptions options) {
  auto transfer = std::make_shared<HttpTransfer>(std::move(options));
  auto request = std::make_shared<HttpRequest>(transfer);
  if (std::string refused = AddressPolicy::Check(transfer->options.url); !refused.empty()) {
    // A refused address still yields a request, already finished with the reason; the transfer
    // never reaches the worker.
    transfer->Finish(HttpTransfer::Outcome::ConnectionError, std::move(refused));
    return request;
  }
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(transfer));
  }
  Wake();
  return request;
}

void HttpClient::Wake() { curl_multi_wakeup(multi_); }

void HttpClient::AddPending() {
  std::vector<std::shared_ptr<HttpTransfer>> adding;
  HttpClientDefaults defaults;
  {
    std::lock_guard lock(mutex_);
    // Swapping keeps the lock short: the curl setup below runs without it, and Send can queue more
    // meanwhile.
    adding.swap(pending_);
    defaults = defaults_;
  }
  for (auto& transfer : adding) {
    if (transfer->AbortRequested()) continue;
    CURL* easy = curl_easy_init();
    std::string failure;
    if (!easy || !transfer->Prepare(easy, defaults, failure)) {
      if (easy) curl_easy_cleanup(easy);
      transfer->easy = nullptr;
      transfer->Finish(HttpTransfer::Outcome::ConnectionError, failure.empty() ? "cannot start the request" : failure);
      continue;
    }
    curl_multi_add_handle(multi_, easy);
    running_.push_back(std::move(transfer));
  }
}

// libcurl wants a handle out of the multi before its cleanup. Clearing `easy` makes a second call
// do nothing.
void HttpClient::Detach(HttpTransfer& transfer) {
  if (!transfer.easy) return;
  curl_multi_remove_handle(multi_, transfer.easy);
  curl_easy_cleanup(transfer.easy);
  transfer.easy = nullptr;
}

void HttpClient::RemoveAborted() {
  std::erase_if(running_, [this](const std::shared_ptr<HttpTransfer>& transfer) {
    if (!transfer->AbortRequested()) return false;
    Detach(*transfer);
    return true;
  });
}

void HttpClient::Run() {
  while (!stop_.load()) {
    AddPending();
    RemoveAborted();
    int active = 0;
    curl_multi_perform(multi_, &active);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      // Copied out now, since the message does not outlive the handle's removal in Detach.
      CURL* easy = message->easy_handle;
      const CURLcode code = message->data.result;
      auto found = std::find_if(running_.begin(), running_.end(),
                                [easy](const auto& transfer) { return transfer->easy == easy; });
      if (found == running_.end()) continue;
      // Keeps the transfer alive after erase drops the list's reference. Detach comes last so that
      // the handle still exists during Complete.
      std::shared_ptr<HttpTransfer> transfer = *found;
      running_.erase(found);
      transfer->Complete(code);
      Detach(*transfer);
    }
    // Returns early on socket activity or Wake; otherwise the loop looks at stop_, pending_ and
    // aborts again after at most 1000 ms.
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace glimmer
