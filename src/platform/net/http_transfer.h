#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/sha256_stream.h"
#include "platform/net/http_request_options.h"
#include "platform/net/write_behind_file.h"

namespace glimmer {

// The state of one request shared between its handle (main thread) and the client's network
// thread. The counters are atomics; the result is written once under `mutex` and published
// through `done`. `fileMutex` makes an abort and a body write exclude each other, so after
// Abort() returns no byte reaches the file.
struct HttpTransfer {
  enum class Outcome { Running, Success, ConnectionError, HttpError, Aborted };

  explicit HttpTransfer(HttpRequestOptions requestOptions) : options(std::move(requestOptions)) {}
  ~HttpTransfer();

  // Network thread.
  bool Prepare(CURL* handle, const HttpClientDefaults& defaults, std::string& error);
  std::size_t Write(const char* bytes, std::size_t count);
  // False once no byte has arrived for longer than the stall time.
  bool CheckStall();
  void Complete(CURLcode code);
  // Either thread; the first outcome wins.
  void Finish(Outcome outcome, std::string error);
  // Main thread: stops writes at once and marks the request aborted.
  void Abort();
  bool AbortRequested() const { return abortRequested.load(std::memory_order_acquire); }

  const HttpRequestOptions options;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::uint64_t maxBodyBytes = 0;
  double stallSeconds = 30;
  // Steady-clock nanoseconds of the start or of the last byte; network thread only.
  std::int64_t lastByteAt = 0;

  std::atomic<std::uint64_t> received{0};
  std::atomic<std::int64_t> expected{-1};
  std::atomic<bool> done{false};
  std::atomic<bool> abortRequested{false};

  std::mutex fileMutex;
  std::unique_ptr<WriteBehindFile> file;
  // The digest of a body kept in memory (a file hashes its own).
  std::optional<Sha256Stream> digest;
  std::string memoryBody;
  // Why a write failed (disk full, size limit); set under fileMutex.
  std::string writeError;

  mutable std::mutex mutex;
  Outcome outcome = Outcome::Running;
  long status = 0;
  std::string error;
  std::string bodySha256;

 private:
  // Closes the file (flushed to the disk with syncFile); its digest, or why it failed.
  bool CloseFile(std::string& closeError, std::string& fileSha256);
};

}  // namespace glimmer
