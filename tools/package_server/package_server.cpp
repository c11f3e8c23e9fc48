/*
 * Serves the files below one root over HTTP or HTTPS and can spoil the answer for chosen file
 * names. The constructor builds the server and registers the handlers; then Bind takes the port
 * and Serve blocks until Stop is called from another thread. A file request is recorded, its fault
 * is looked up, its path goes through Resolve, and a content provider sends the body piece by
 * piece, playing the remaining faults. Handlers run on worker threads, so mutex_ guards faults_
 * and requested_, and the long waits watch stopping_.
 */
#include "package_server.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

namespace glimmer::content {
namespace {

// The most one provider call reads, which bounds the memory a download needs whatever the file
// size.
constexpr std::size_t kChunkBytes = 1 << 16;

// The whole text must be digits: "12x", "-1", an empty text and a number beyond 64 bits all fail.
bool ParseCount(std::string_view text, std::uint64_t& value) {
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && parsed.ec == std::errc() && parsed.ptr == text.data() + text.size();
}

std::string_view LastElement(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Reads the file's bytes [offset, offset + length) into a buffer; the served body may differ
// from the file (Corrupt, Oversize).
std::vector<char> ReadBody(std::ifstream& stream, std::uint64_t fileSize, std::size_t offset, std::size_t length,
                           const ServerFault& fault) {
  // Bytes past the end of the file stay zero; they are the tail that Oversize adds.
  std::vector<char> buffer(length, '\0');
  if (offset < fileSize) {
    const std::size_t fromFile = static_cast<std::size_t>(std::min<std::uint64_t>(length, fileSize - offset));
    // seekg does nothing on a stream still marked as failed, so the state is cleared first.
    stream.clear();
    stream.seekg(static_cast<std::streamoff>(offset));
    stream.read(buffer.data(), static_cast<std::streamsize>(fromFile));
    // A short read, as when the file shrank after its size was taken, gives an empty buffer, which
    // the caller takes as failure.
    if (stream.gcount() != static_cast<std::streamsize>(fromFile)) return {};
  }
  if (fault.kind == ServerFault::Kind::Corrupt) {
    // XOR with a nonzero constant changes every byte and keeps the length, so only a check of the
    // content can notice.
    for (char& c : buffer) c = static_cast<char>(c ^ 0x5a);
  }
  return buffer;
}

}  // namespace

// Kinds with a count need one and the others refuse even a bare colon: "cut" and "404:5" both give
// nullopt. "cut:0" is valid and sends no body bytes.
std::optional<ServerFault> ServerFault::Parse(std::string_view text) {
  ServerFault fault;
  const std::size_t colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  const std::string_view count = colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
  auto withCount = [&](Kind kind, bool rate) -> std::optional<ServerFault> {
    std::uint64_t value = 0;
    if (!ParseCount(count, value)) return std::nullopt;
    fault.kind = kind;
    (rate ? fault.bytesPerSecond : fault.bytes) = value;
    // A rate of zero is refused, while a byte count of zero is allowed.
    if (rate && value == 0) return std::nullopt;
    return fault;
  };
  auto plain = [&](Kind kind) -> std::optional<ServerFault> {
    if (colon != std::string_view::npos) return std::nullopt;
    fault.kind = kind;
    return fault;
  };
  if (name == "404") return plain(Kind::NotFound);
  if (name == "500") return plain(Kind::ServerError);
  if (name == "corrupt") return plain(Kind::Corrupt);
  if (name == "html") return plain(Kind::Html);
  if (name == "cut") return withCount(Kind::Cut, false);
  if (name == "stall") return withCount(Kind::Stall, false);
  if (name == "slow") return withCount(Kind::Slow, true);
  if (name == "oversize") return withCount(Kind::Oversize, false);
  return std::nullopt;
}

PackageServer::PackageServer(std::filesystem::path root, std::optional<ServerTls> tls) {
  if (tls) {
    server_ = std::make_unique<httplib::SSLServer>(tls->certificateFile.c_str(), tls->privateKeyFile.c_str());
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  std::error_code code;
  // Resolve compares canonical paths with root_, so root_ must be canonical too. A root that
  // cannot be resolved is kept as given, for Bind to name in its error.
  root_ = std::filesystem::canonical(root, code);
  if (code) root_ = std::move(root);

  // Before the file handlers, whose patterns match every path.
  services_.Register(*server_);
  // GET handlers answer HEAD too, with the same headers and no body.
  server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    {
      // The lock ends with this block because FaultFor takes the same mutex, which is not
      // recursive.
      std::lock_guard lock(mutex_);
      requested_.push_back(request.path);
    }
    const ServerFault fault = FaultFor(request.path);
    auto notFound = [&response] {
      response.status = 404;
      response.set_content("Not Found\n", "text/plain");
    };
    // The 404 and 500 faults come before Resolve, so they also play for names that have no file;
    // the other faults need a real one.
    if (fault.kind == ServerFault::Kind::NotFound) return notFound();
    if (fault.kind == ServerFault::Kind::ServerError) {
      response.status = 500;
      response.set_content("Internal Server Error\n", "text/plain");
      return;
    }
    const auto file = Resolve(request.path);
    if (!file) return notFound();
    if (fault.kind == ServerFault::Kind::Html) {
      response.status = 200;
      response.set_content("<!DOCTYPE html>\n<html><body><p>Welcome to our hosting!</p></body></html>\n",
                           "text/html");
      return;
    }
    std::error_code sizeError;
    const std::uint64_t fileSize = std::filesystem::file_size(*file, sizeError);
    if (sizeError) return notFound();
    // The provider runs after this handler has returned, so it shares ownership of the open
    // stream.
    auto stream = std::make_shared<std::ifstream>(*file, std::ios::binary);
    if (!*stream) return notFound();
    // The announced length is the full one even for Cut and Stall, which is how a client can tell
    // that the body is incomplete.
    const std::uint64_t bodySize = fileSize + (fault.kind == ServerFault::Kind::Oversize ? fault.bytes : 0);
    response.status = 200;
    response.set_content_provider(
        static_cast<std::size_t>(bodySize), "application/octet-stream",
        [this, stream, fileSize, fault](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          std::size_t chunk = std::min(length, kChunkBytes);
          if (fault.kind == ServerFault::Kind::Cut || fault.kind == ServerFault::Kind::Stall) {
            // With cut:100000 the pieces are 65536 and 34464 bytes; the next call has offset
            // 100000 and ends the response.
            if (offset >= fault.bytes) {
              if (fault.kind == ServerFault::Kind::Cut) return false;
              while (!stopping_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
              return false;
            }
            chunk = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, fault.bytes - offset));
          }
          if (fault.kind == ServerFault::Kind::Slow) {
            // Twenty pieces a second at the asked rate.
            chunk = static_cast<std::size_t>(std::max<std::uint64_t>(1, std::min<std::uint64_t>(chunk, fault.bytesPerSecond / 20)));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (stopping_.load()) return false;
          }
          const std::vector<char> buffer = ReadBody(*stream, fileSize, offset, chunk, fault);
          if (buffer.empty()) return false;
          return sink.write(buffer.data(), buffer.size());
        });
  });
  // Read-only: every other method is refused.
  auto refuse = [](const httplib::Request&, httplib::Response& response) {
    response.status = 405;
    response.set_header("Allow", "GET, HEAD");
  };
  server_->Post(R"(/.*)", refuse);
  server_->Put(R"(/.*)", refuse);
  server_->Delete(R"(/.*)", refuse);
  server_->Patch(R"(/.*)", refuse);
}

// Defined here because the header only declares httplib::Server, and destroying server_ needs the
// full type.
PackageServer::~PackageServer() { Stop(); }

bool PackageServer::IsValid(std::string* error) const {
  if (server_->is_valid()) return true;
  if (error) *error = "the TLS certificate or key cannot be loaded";
  return false;
}

void PackageServer::SetKeepAliveSeconds(int seconds) { server_->set_keep_alive_timeout(seconds); }

// The key is the last path element alone, so one fault covers files of that name in every
// directory. Responses under way keep the copy they started with.
void PackageServer::SetFault(const std::string& fileName, ServerFault fault) {
  std::lock_guard lock(mutex_);
  faults_[fileName] = fault;
}

void PackageServer::ClearFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

std::vector<std::string> PackageServer::RequestedPaths() const {
  std::lock_guard lock(mutex_);
  return requested_;
}

ServerFault PackageServer::FaultFor(std::string_view requestPath) const {
  std::lock_guard lock(mutex_);
  const auto found = faults_.find(std::string(LastElement(requestPath)));
  return found == faults_.end() ? ServerFault{} : found->second;
}

// Builds the path from checked elements, then confirms where it really leads. "/packs/a.bin" gives
// packs and a.bin.
std::optional<std::filesystem::path> PackageServer::Resolve(std::string_view requestPath) const {
  if (requestPath.empty() || requestPath.front() != '/') return std::nullopt;
  std::filesystem::path relative;
  std::size_t start = 1;
  // The <= lets a trailing slash yield one last empty element, so "/" and "/packs/" are refused.
  while (start <= requestPath.size()) {
    std::size_t end = requestPath.find('/', start);
    if (end == std::string_view::npos) end = requestPath.size();
    const std::string_view part = requestPath.substr(start, end - start);
    if (part.empty() || part == "." || part == ".." ||
        part.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) {
      return std::nullopt;
    }
    relative /= std::string(part);
    start = end + 1;
  }
  if (relative.empty()) return std::nullopt;
  std::error_code code;
  // Resolving links and then checking the prefix refuses symbolic links that leave the tree.
  const std::filesystem::path resolved = std::filesystem::canonical(root_ / relative, code);
  if (code) return std::nullopt;
  // Compares whole path elements: with the root /srv/tree, /srv/tree2/a fails at tree2, although
  // its text begins with the root's.
  const auto [rootEnd, unused] =
      std::mismatch(root_.begin(), root_.end(), resolved.begin(), resolved.end());
  if (rootEnd != root_.end()) return std::nullopt;
  if (!std::filesystem::is_regular_file(resolved, code)) return std::nullopt;
  return resolved;
}

// Must succeed before Serve. The error pointer must not be null, as the later failures write
// through it directly.
std::optional<int> PackageServer::Bind(const std::string& host, int port, std::string* error) {
  std::error_code code;
  if (!IsValid(error)) return std::nullopt;
  if (!std::filesystem::is_directory(root_, code)) {
    *error = "the root " + root_.string() + " is not a directory";
    return std::nullopt;
  }
  // Both ways of binding are brought to one form: the port on success, a value below 1 on failure.
  const int bound = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    *error = "cannot listen on " + host + ":" + std::to_string(port);
    return std::nullopt;
  }
  return bound;
}

void PackageServer::Serve() { server_->listen_after_bind(); }

// The flag and the streams come first: Serve returns only when the workers are done, and a stalled
// body or open stream would hold one. It may be called again, as the destructor does.
void PackageServer::Stop() {
  stopping_.store(true);
  services_.Close();
  if (server_) server_->stop();
}

}  // namespace glimmer::content
