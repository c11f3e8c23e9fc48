/*
 * Answers questions about a transfer by reading the state it shares with the network thread, and
 * keeps no result of its own. The byte counters and the done flag are atomics read without a lock;
 * outcome, status, error text and digest are copied under the transfer's mutex.
 */
#include "platform/net/http_request.h"

#include "platform/net/http_client.h"
#include "platform/net/http_transfer.h"

namespace glimmer {

HttpRequest::HttpRequest(std::shared_ptr<HttpTransfer> transfer) : transfer_(std::move(transfer)) {}

HttpRequest::~HttpRequest() {
  if (!IsDone()) Abort();
}

// The acquire load pairs with the release store in HttpTransfer::Finish, so a caller that sees
// true also sees the outcome stored before it.
bool HttpRequest::IsDone() const { return transfer_->done.load(std::memory_order_acquire); }

float HttpRequest::Progress() const {
  const std::int64_t expected = BytesExpected();
  // An unknown size is -1, so the result stays 0 even while bytes arrive; 300 of 400 bytes give
  // 0.75.
  if (expected <= 0) return 0.0f;
  const double fraction = static_cast<double>(BytesReceived()) / static_cast<double>(expected);
  return static_cast<float>(fraction > 1.0 ? 1.0 : fraction);
}

std::uint64_t HttpRequest::BytesReceived() const { return transfer_->received.load(std::memory_order_relaxed); }
std::int64_t HttpRequest::BytesExpected() const { return transfer_->expected.load(std::memory_order_relaxed); }

namespace {
HttpTransfer::Outcome OutcomeOf(const HttpTransfer& transfer) {
  std::lock_guard lock(transfer.mutex);
  return transfer.outcome;
}
}  // namespace

bool HttpRequest::Succeeded() const { return OutcomeOf(*transfer_) == HttpTransfer::Outcome::Success; }

bool HttpRequest::IsConnectionError() const {
  const auto outcome = OutcomeOf(*transfer_);
  // An abort counts here too; WasAborted() tells the two apart.
  return outcome == HttpTransfer::Outcome::ConnectionError || outcome == HttpTransfer::Outcome::Aborted;
}

bool HttpRequest::IsHttpError() const { return OutcomeOf(*transfer_) == HttpTransfer::Outcome::HttpError; }
bool HttpRequest::WasAborted() const { return OutcomeOf(*transfer_) == HttpTransfer::Outcome::Aborted; }

long HttpRequest::ResponseCode() const {
  std::lock_guard lock(transfer_->mutex);
  return transfer_->status;
}

std::string HttpRequest::Error() const {
  std::lock_guard lock(transfer_->mutex);
  return transfer_->error;
}

std::string HttpRequest::Body() const {
  if (!IsDone()) return {};
  std::lock_guard lock(transfer_->fileMutex);
  return transfer_->memoryBody;
}

std::string HttpRequest::BodySha256() const {
  std::lock_guard lock(transfer_->mutex);
  return transfer_->bodySha256;
}

void HttpRequest::Abort() {
  // The flag is set before the wake-up, so the woken network thread finds it.
  transfer_->Abort();
  HttpClient::WakeIfRunning();
}

}  // namespace glimmer
