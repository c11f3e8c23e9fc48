/*
 * Moves events from the calling threads to a durable queue and on to a collector. The logging
 * calls build JSON and put it in pending_; Work(), on its own thread, takes the whole list,
 * appends it to the queue and may send one batch per round through SendBatch(). The worker alone
 * opens, uses and closes the queue, while the members both sides touch are guarded by mutex_,
 * which is released during disk and network work. wake_ calls the worker, and flushed_ tells
 * waiting callers that the queue was opened or a round has ended.
 */
#include "platform/services/desktop_analytics.h"

#include <curl/curl.h>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/services/analytics_queue.h"

namespace glimmer {

namespace {
long long NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Claims the whole reply as handled: a smaller number would make curl fail the transfer, and with
// no callback curl would print the reply to stdout.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// POSTs a JSON body; the HTTP status, or 0 when no answer came.
long PostJson(const std::string& address, const std::string& body) {
  CURL* curl = curl_easy_init();
  if (!curl) return 0;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // curl does not copy the body, so it must live until the transfer ends.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 3000L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
  // Keeps curl from using signals for timeouts, since this runs on a worker thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  long status = 0;
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return status;
}
}  // namespace

DesktopAnalytics::DesktopAnalytics(Options options) : options_(std::move(options)) {
  worker_ = std::thread([this] { Work(); });
}

DesktopAnalytics::~DesktopAnalytics() {
  {
    // Set under the lock so the worker cannot miss it between testing its condition and going to
    // sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

AnalyticsClient::DependencyStatus DesktopAnalytics::CheckDependencies() {
  // Blocks the caller until the worker's attempt to open the queue has ended, well or not.
  std::unique_lock lock(mutex_);
  // The queue is this client's one dependency: it is there once the worker opened it.
  flushed_.wait(lock, [this] { return opened_ || stopping_; });
  return available_ ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
}

void DesktopAnalytics::FixDependencies(std::function<void()> done) {
  // Nothing can be fixed here; the caller checks again.
  if (done) done();
}

void DesktopAnalytics::SetCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  // Affects later events only; those already pending or queued still go their way.
  collectionEnabled_ = enabled;
}

void DesktopAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  std::lock_guard lock(mutex_);
  // Held in memory only and read when a batch is built, so a batch carries the values of that
  // moment, not those of when its events were logged.
  userProperties_[name] = value;
}

void DesktopAnalytics::LogEvent(const std::string& name) {
  nlohmann::json event = {{"name", name}, {"timeMs", NowMilliseconds()}};
  Enqueue(event.dump());
}

void DesktopAnalytics::LogEvent(const std::string& name, const std::string& parameter, long long value) {
  // The inner braces make a one-member object: "level" and 7 give "params": {"level": 7}.
  nlohmann::json event = {{"name", name}, {"timeMs", NowMilliseconds()}, {"params", {{parameter, value}}}};
  Enqueue(event.dump());
}

void DesktopAnalytics::Enqueue(std::string body) {
  {
    std::lock_guard lock(mutex_);
    if (!collectionEnabled_) return;
    pending_.push_back(std::move(body));
    // Counts accepted events only, so that written_ can catch up with it in Flush().
    ++logged_;
  }
  wake_.notify_one();
}

void DesktopAnalytics::Flush() {
  std::unique_lock lock(mutex_);
  // Both numbers are fixed now, so events logged during the wait do not prolong it. With 5 logged
  // and 3 written, it waits for written_ to reach 5. It gives up after ten seconds without telling
  // the caller.
  const std::uint64_t target = logged_;
  const std::uint64_t request = ++flushRequests_;
  wake_.notify_one();
  flushed_.wait_for(lock, std::chrono::seconds(10),
                    [&] { return stopping_ || (opened_ && !available_) || (written_ >= target && flushesDone_ >= request); });
}

std::size_t DesktopAnalytics::Queued() const {
  std::lock_guard lock(mutex_);
  return queued_;
}

std::size_t DesktopAnalytics::Sent() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

bool DesktopAnalytics::SendBatch(AnalyticsQueue& queue) {
  const auto events = queue.Oldest(options_.batchSize);
  if (events.empty()) return true;
  nlohmann::json batch;
  batch["install"] = queue.InstallId();
  {
    std::lock_guard lock(mutex_);
    batch["userProperties"] = userProperties_;
  }
  nlohmann::json list = nlohmann::json::array();
  for (const auto& event : events) {
    // `false` turns parse exceptions off; bad text comes back as a discarded value.
    nlohmann::json item = nlohmann::json::parse(event.body, nullptr, false);
    if (item.is_discarded() || !item.is_object()) continue;  // a damaged row is not sent
    item["id"] = event.id;
    list.push_back(std::move(item));
  }
  batch["events"] = std::move(list);
  const long status = PostJson(options_.collectorAddress, batch.dump());
  if (status < 200 || status >= 300) return false;
  // Goes by the last id read, so damaged rows that were skipped leave the queue too and cannot
  // block it.
  queue.RemoveThrough(events.back().id);
  std::lock_guard lock(mutex_);
  sent_ += events.size();
  return true;
}

void DesktopAnalytics::Work() {
  std::unique_ptr<AnalyticsQueue> queue = AnalyticsQueue::Open(options_.directory, options_.capacity);
  {
    std::lock_guard lock(mutex_);
    opened_ = true;
    available_ = queue != nullptr;
    if (queue) queued_ = queue->Count();
  }
  flushed_.notify_all();
  if (!queue) return;
  const bool sending = !options_.collectorAddress.empty();
  auto retry = options_.firstRetry;
  auto nextSend = std::chrono::steady_clock::now();
  std::unique_lock lock(mutex_);
  while (true) {
    if (sending && queued_ > 0) {
      // After a success nextSend has already passed, so this returns at once and a backlog drains
      // batch by batch: 250 events go as 100, 100 and 50.
      wake_.wait_until(lock, nextSend, [this] { return stopping_ || !pending_.empty() || flushRequests_ > flushesDone_; });
    } else {
      wake_.wait(lock, [this] { return stopping_ || !pending_.empty() || flushRequests_ > flushesDone_; });
    }
    std::vector<std::string> batch;
    // Taking the list and the flush number under one lock means a Flush() that comes later is
    // answered by a later round.
    batch.swap(pending_);
    const std::uint64_t flushRequest = flushRequests_;
    const bool stop = stopping_;
    lock.unlock();

    const bool appended = queue->Append(batch);
    // The last round only writes; a stop does not begin another send.
    if (sending && !stop && std::chrono::steady_clock::now() >= nextSend && queue->Count() > 0) {
      if (SendBatch(*queue)) {
        retry = options_.firstRetry;
        nextSend = std::chrono::steady_clock::now();
      } else {
        nextSend = std::chrono::steady_clock::now() + retry;
        // Pauses run 1, 2, 4, 8, 16 and 32 seconds, then stay at 60 until a batch is accepted.
        retry = std::min(retry * 2, options_.longestRetry);
      }
    }
    const std::size_t count = queue->Count();

    lock.lock();
    if (!appended) {
      // Not written: keep the events for the next round rather than lose them.
      pending_.insert(pending_.begin(), batch.begin(), batch.end());
    } else {
      written_ += batch.size();
    }
    queued_ = count;
    flushesDone_ = flushRequest;
    flushed_.notify_all();
    if (stop) break;
    // A disk that refuses writes is not hammered: the next attempt waits a moment.
    if (!appended) wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; });
  }
}

}  // namespace glimmer
