#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/async_operation.h"

namespace glimmer {

struct HttpTransfer;

// One HTTP request as the game sees it: polled on the main thread (or awaited by a routine with
// `co_await WaitFor(request)`), aborted at any moment. The transfer itself runs on the client's
// network thread. Dropping the last reference to a running request aborts it.
class HttpRequest : public AsyncOperation {
 public:
  explicit HttpRequest(std::shared_ptr<HttpTransfer> transfer);
  ~HttpRequest() override;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool IsDone() const override;
  // Fraction of the body received, 0 while its size is unknown.
  float Progress() const override;
  std::uint64_t BytesReceived() const;
  // -1 while unknown.
  std::int64_t BytesExpected() const;

  bool Succeeded() const;
  // No answer, a broken or stalled connection, a refused address, a write that failed, a body
  // over the limit, an abort.
  bool IsConnectionError() const;
  // The server answered with a status of 400 or above.
  bool IsHttpError() const;
  bool WasAborted() const;
  long ResponseCode() const;
  // The client's description of what went wrong; empty while running and after a success.
  std::string Error() const;
  // The body, for a request without a file.
  std::string Body() const;
  // Lower-case hex SHA-256 of the body after a success of a request that asked for it.
  std::string BodySha256() const;

  // Stops the request at once; no byte of its body is written after this returns. Safe to
  // call at any time, more than once.
  void Abort();

 private:
  std::shared_ptr<HttpTransfer> transfer_;
};

}  // namespace glimmer
