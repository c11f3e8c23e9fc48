/*
 * Carries one request through libcurl: Prepare configures the easy handle and opens the target
 * file, curl's callbacks feed Write and the stall check, and Complete turns curl's result code
 * into an outcome. A callback can only tell curl to stop, so the reason is left in writeError,
 * where Complete picks it up. fileMutex guards the body and that reason, mutex guards the result,
 * and the two are not held together here. Abort may cut in from another thread; Finish lets the
 * first outcome stand.
 */
#include "platform/net/http_transfer.h"

#include <chrono>
#include <cstring>
#include <sstream>

#include "platform/net/address_policy.h"

namespace glimmer {
namespace {

std::int64_t NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::size_t OnBody(char* bytes, std::size_t size, std::size_t count, void* user) {
  return static_cast<HttpTransfer*>(user)->Write(bytes, size * count);
}

int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  // curl reports 0 while the length is unknown, so expected keeps its -1 until a real one is
  // known.
  if (total > 0) transfer->expected.store(total, std::memory_order_relaxed);
  // curl also calls this while nothing arrives, which lets an abort or a stall end a silent
  // transfer. A non-zero return makes the transfer fail.
  if (transfer->AbortRequested()) return 1;
  return transfer->CheckStall() ? 0 : 1;
}

// Plain HTTP stays on this machine even through a redirect or a name that resolves elsewhere.
int BeforeRequest(void* user, char* primaryIp, char*, int, int) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  const char* scheme = nullptr;
  if (curl_easy_getinfo(transfer->easy, CURLINFO_SCHEME, &scheme) != CURLE_OK || !scheme) {
    return CURL_PREREQFUNC_ABORT;
  }
  if ((std::strcmp(scheme, "HTTP") == 0 || std::strcmp(scheme, "http") == 0) &&
      !AddressPolicy::IsLoopbackHost(primaryIp ? primaryIp : "")) {
    // curl itself would report only that a callback stopped it; Complete prefers this text.
    std::lock_guard lock(transfer->fileMutex);
    transfer->writeError = std::string("plain HTTP is accepted only for loopback addresses, not ") +
                           (primaryIp ? primaryIp : "?");
    return CURL_PREREQFUNC_ABORT;
  }
  return CURL_PREREQFUNC_OK;
}

}  // namespace

HttpTransfer::~HttpTransfer() {
  if (headers) curl_slist_free_all(headers);
}

bool HttpTransfer::Prepare(CURL* handle, const HttpClientDefaults& defaults, std::string& failure) {
  easy = handle;
  if (!options.file.empty()) {
    WriteBehindFile::Options writing;
    writing.hash = options.hashBody;
    writing.durable = options.syncFile;
    file = WriteBehindFile::Open(options.file, writing, failure);
    if (!file) return false;
  } else if (options.hashBody) {
    digest.emplace();
  }
  // With untouched defaults and no limit in the request, a body in memory may have 1 << 20 =
  // 1048576 bytes and one in a file 1 << 30.
  maxBodyBytes = options.maxBodyBytes
                     ? options.maxBodyBytes
                     : (options.file.empty() ? defaults.maxMemoryBodyBytes : defaults.maxFileBodyBytes);
  const double connect = options.connectTimeoutSeconds > 0 ? options.connectTimeoutSeconds
                                                           : defaults.connectTimeoutSeconds;
  stallSeconds = options.stallSeconds > 0 ? options.stallSeconds : defaults.stallSeconds;
  lastByteAt = NowNanoseconds();
  const bool plain = AddressPolicy::IsPlainHttp(options.url);

  curl_easy_setopt(easy, CURLOPT_URL, options.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // A status of 400 or above then ends as CURLE_HTTP_RETURNED_ERROR, the code Complete turns into
  // HttpError.
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A request that starts on https cannot be redirected down to plain HTTP.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, plain ? "http,https" : "https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(defaults.maxRedirects));
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &BeforeRequest);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect * 1000));
  // Refuses a response whose announced length is too large; Write counts the bytes of one that
  // announces none.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!defaults.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, defaults.caFile.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
  // Large reads keep a fast local transfer from being bounded by the number of calls.
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 512L * 1024L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "identity");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "glimmerdown");
  if (options.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // curl keeps this pointer and does not copy the body, so options must stay alive until the
    // transfer ends.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, options.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.body.size()));
    if (!options.contentType.empty()) {
      headers = curl_slist_append(headers, ("Content-Type: " + options.contentType).c_str());
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }
  } else if (options.method != "GET") {
    failure = "unsupported method " + options.method;
    return false;
  }
  return true;
}

std::size_t HttpTransfer::Write(const char* bytes, std::size_t count) {
  std::lock_guard lock(fileMutex);
  // Checked under the lock because Abort has dropped the file by then, and a late piece would
  // otherwise land in memoryBody.
  if (AbortRequested()) return 0;
  const std::uint64_t total = received.load(std::memory_order_relaxed) + count;
  // A piece that crosses the limit is refused whole: with 800 bytes received and a limit of 1000,
  // another 300 store nothing. Returning less than count makes curl fail the transfer.
  if (total > maxBodyBytes) {
    writeError = "the response is larger than " + std::to_string(maxBodyBytes) + " bytes";
    return 0;
  }
  if (file) {
    if (!file->Append(bytes, count)) {
      writeError = file->Error();
      return 0;
    }
  } else {
    memoryBody.append(bytes, count);
    if (digest) digest->Update(bytes, count);
  }
  received.store(total, std::memory_order_relaxed);
  lastByteAt = NowNanoseconds();
  return count;
}

bool HttpTransfer::CheckStall() {
  // curl's own low-speed check averages over several seconds; a stall is counted from the last
  // byte (or the start) exactly.
  if (static_cast<double>(NowNanoseconds() - lastByteAt) * 1e-9 <= stallSeconds) return true;
  std::lock_guard lock(fileMutex);
  // A reason noted earlier is the real cause and is kept.
  if (writeError.empty()) {
    std::ostringstream why;
    why << "no data arrived for " << stallSeconds << " seconds";
    writeError = why.str();
  }
  return false;
}

// Runs with fileMutex held. Having no file, as with a body in memory or after an abort, counts as
// a successful close.
bool HttpTransfer::CloseFile(std::string& closeError, std::string& fileSha256) {
  if (!file) return true;
  // With syncFile the body is on disk before the request counts as done, so a power cut after
  // an install cannot leave a renamed folder with empty files.
  const bool ok = file->Close();
  if (ok) {
    fileSha256 = file->Sha256Hex();
  } else {
    closeError = file->Error();
  }
  file.reset();
  return ok;
}

void HttpTransfer::Complete(CURLcode code) {
  long responseCode = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &responseCode);
  std::string failure;
  std::string fileSha256;
  {
    std::lock_guard lock(fileMutex);
    failure = writeError;
    std::string closeError;
    if (code != CURLE_OK || !failure.empty()) {
      // A failed body is not worth a flush; the caller throws it away.
      if (file) file->Abandon();
      file.reset();
    } else if (!CloseFile(closeError, fileSha256)) {
      failure = closeError;
    }
  }
  {
    // The digest is stored before Finish raises done, so whoever sees the success can read it at
    // once.
    std::lock_guard lock(mutex);
    status = responseCode;
    if (code == CURLE_OK && failure.empty()) bodySha256 = digest ? digest->FinishHex() : fileSha256;
  }
  // The order of these tests matters: an abort also surfaces as a curl error, so it comes first,
  // and a reason from writeError or from closing the file goes before curl's general text.
  if (AbortRequested()) {
    Finish(Outcome::Aborted, "aborted");
  } else if (code == CURLE_OK && failure.empty()) {
    Finish(Outcome::Success, "");
  } else if (code == CURLE_HTTP_RETURNED_ERROR) {
    Finish(Outcome::HttpError, errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
  } else if (!failure.empty()) {
    Finish(Outcome::ConnectionError, failure);
  } else if (code == CURLE_FILESIZE_EXCEEDED) {
    Finish(Outcome::ConnectionError, "the response is larger than " + std::to_string(maxBodyBytes) + " bytes");
  } else {
    Finish(Outcome::ConnectionError, errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
  }
}

void HttpTransfer::Finish(Outcome result, std::string why) {
  std::lock_guard lock(mutex);
  // Abort and Complete can both arrive here for one request; the later call changes nothing.
  if (outcome != Outcome::Running) return;
  outcome = result;
  error = std::move(why);
  done.store(true, std::memory_order_release);
}

void HttpTransfer::Abort() {
  {
    // Waits for a Write in progress; Abandon then joins the file's threads, so nothing is written
    // once this block ends.
    std::lock_guard lock(fileMutex);
    abortRequested.store(true, std::memory_order_release);
    if (file) {
      file->Abandon();
      file.reset();
    }
  }
  // The request is done from here on, without waiting for curl to let go of the transfer.
  Finish(Outcome::Aborted, "aborted");
}

}  // namespace glimmer
