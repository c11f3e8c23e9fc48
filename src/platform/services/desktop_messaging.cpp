/*
 * Reads a server-sent event stream on a worker thread and turns its events into tokens and
 * messages. Run keeps one connection open and libcurl hands the arriving bytes to Feed, which
 * builds lines and collects an event's name and data. A blank line makes Dispatch post the
 * finished event through ServiceNotifications. The line and event buffers carry state between Feed
 * calls, while stopping_ and connected_ are atomic because other threads touch them.
 */
#include "platform/services/desktop_messaging.h"

#include <curl/curl.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/services/service_notifications.h"

namespace glimmer {

namespace {
// Lines longer than this are no messages of ours; the stream is dropped and opened again.
constexpr std::size_t kLongestLine = 64 * 1024;

// libcurl treats a return value other than the byte count it passed as a write error and ends the
// transfer, so the full count is returned.
size_t OnBytes(char* data, size_t size, size_t count, void* self) {
  auto* client = static_cast<DesktopMessaging*>(self);
  client->Feed(data, size * count);
  return size * count;
}

// A nonzero result makes libcurl abort the transfer. This is how a stop reaches a stream that is
// open but silent.
int OnProgress(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

std::optional<std::string> StringOf(const nlohmann::ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  return std::nullopt;
}
}  // namespace

DesktopMessaging::DesktopMessaging(std::string address) : address_(std::move(address)) {
  if (!address_.empty()) worker_ = std::thread([this] { Run(); });
}

DesktopMessaging::~DesktopMessaging() {
  // Must be set before the join: Run loops until it sees this flag, so joining first would wait
  // forever.
  stopping_ = true;
  if (worker_.joinable()) worker_.join();
}

std::optional<PushMessage> DesktopMessaging::ParseMessage(const std::string& json) {
  // The false argument turns parse exceptions off, so bad JSON comes back as a discarded value.
  // The ordered type keeps the data keys in the order they were sent.
  const auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  PushMessage message;
  if (auto opened = parsed.find("notificationOpened"); opened != parsed.end() && opened->is_boolean()) {
    message.notificationOpened = opened->get<bool>();
  }
  if (auto part = parsed.find("notification"); part != parsed.end() && part->is_object()) {
    PushMessage::Notification notification;
    if (auto title = part->find("title"); title != part->end()) notification.title = StringOf(*title);
    if (auto body = part->find("body"); body != part->end()) notification.body = StringOf(*body);
    message.notification = notification;
  }
  if (auto data = parsed.find("data"); data != parsed.end() && data->is_object()) {
    for (const auto& [key, value] : data->items()) {
      // Values that are not strings are left out: {"a": "1", "b": 2} yields just the pair a, 1.
      if (auto text = StringOf(value)) message.data.emplace_back(key, *text);
    }
  }
  return message;
}

// Chunks can end anywhere, so an unfinished line waits in line_ for the next call. Dropping '\r'
// makes CRLF and LF streams read the same, and lines with other field names are ignored.
void DesktopMessaging::Feed(const char* bytes, std::size_t size) {
  connected_ = true;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = bytes[i];
    if (c == '\r') continue;
    if (c != '\n') {
      if (line_.size() < kLongestLine) line_ += c;
      continue;
    }
    if (line_.empty()) {
      Dispatch();
    } else if (line_.rfind("event:", 0) == 0) {
      // One space after the colon is optional: "event: token" is cut at 7 and "event:token" at 6,
      // and both give "token".
      eventName_ = line_.substr(line_.size() > 6 && line_[6] == ' ' ? 7 : 6);
    } else if (line_.rfind("data:", 0) == 0) {
      // An event may have several data lines, which are joined with a newline: "data: a" and
      // "data: b" become "a\nb".
      if (!eventData_.empty()) eventData_ += '\n';
      eventData_ += line_.substr(line_.size() > 5 && line_[5] == ' ' ? 6 : 5);
    }
    line_.clear();
  }
}

void DesktopMessaging::Dispatch() {
  // The event is copied out and the buffers cleared before the early returns, so an ignored event
  // leaves nothing behind for the next one. The posted lambdas need copies too, as they run after
  // the buffers are reused.
  const std::string name = eventName_.empty() ? "message" : eventName_;
  const std::string data = eventData_;
  eventName_.clear();
  eventData_.clear();
  if (data.empty()) return;
  if (name == "token") {
    ServiceNotifications::Post([this, data] { DeliverToken(data); });
  } else if (name == "message") {
    if (auto message = ParseMessage(data)) {
      ServiceNotifications::Post([this, message = *message] { DeliverMessage(message); });
    } else {
      Log::Warning("a push message that is no JSON object was ignored");
    }
  }
}

void DesktopMessaging::Run() {
  auto pause = std::chrono::milliseconds(500);
  while (!stopping_) {
    CURL* curl = curl_easy_init();
    if (!curl) return;
    curl_slist* headers = curl_slist_append(nullptr, "Accept: text/event-stream");
    curl_easy_setopt(curl, CURLOPT_URL, address_.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // libcurl calls the progress function only while NOPROGRESS is 0; without this line OnProgress
    // would not run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 3000L);
    // Keeps libcurl from using signals for timeouts, which is unsafe in a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A broken connection can leave half a line or event, which must not be joined to the start of
    // the new stream.
    line_.clear();
    eventName_.clear();
    eventData_.clear();
    curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status == 200) {
      connected_ = true;
      pause = std::chrono::milliseconds(500);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // Wait before the next try, in small steps so a stop is quick.
    const auto until = std::chrono::steady_clock::now() + pause;
    while (!stopping_ && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Failed tries wait 500, 1000, 2000 ms and so on up to 30000. A 200 response resets the wait
    // to 500.
    pause = std::min(pause * 2, std::chrono::milliseconds(30000));
  }
}

}  // namespace glimmer
