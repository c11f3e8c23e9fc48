#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service_endpoints.h"

namespace httplib {
class Server;
}

namespace glimmer::content {

// A fault the server plays on every request for one file, so tests can see how a client copes
// with a broken network or a broken host.
struct ServerFault {
  enum class Kind {
    None,
    NotFound,     // 404
    ServerError,  // 500
    Cut,          // the connection closes after `bytes` bytes of the body
    Stall,        // no more bytes after `bytes` bytes, until the server stops
    Slow,         // `bytesPerSecond`
    Corrupt,      // the same size, other bytes
    Html,         // 200 with an HTML page instead of the file
    Oversize,     // the file followed by `bytes` bytes more
  };
  Kind kind = Kind::None;
  std::uint64_t bytes = 0;
  std::uint64_t bytesPerSecond = 0;

  // "404", "500", "cut:N", "stall:N", "slow:N", "corrupt", "html", "oversize:N"; nullopt otherwise.
  static std::optional<ServerFault> Parse(std::string_view text);
};

// TLS material for serving HTTPS.
struct ServerTls {
  std::filesystem::path certificateFile;
  std::filesystem::path privateKeyFile;
};

// Serves a package server tree read-only over HTTP or HTTPS, as any static file host would: GET
// and HEAD of regular files below the root, 404 for anything else. No listings, no ".." and
// nothing reached through a symbolic link that leads outside the root. Faults set per file
// name (the last element of the path) are played on its requests.
class PackageServer {
 public:
  explicit PackageServer(std::filesystem::path root, std::optional<ServerTls> tls = std::nullopt);
  ~PackageServer();

  // False (with the reason) when the TLS material could not be loaded.
  bool IsValid(std::string* error) const;
  // Binds (port 0 picks a free one); returns the bound port, or nullopt with the reason.
  std::optional<int> Bind(const std::string& host, int port, std::string* error);
  // Serves until Stop(); call after a successful Bind.
  void Serve();
  void Stop();

  // How long an idle connection is kept for the next request; a test server keeps none, so it
  // stops at once.
  void SetKeepAliveSeconds(int seconds);
  void SetFault(const std::string& fileName, ServerFault fault);
  void ClearFaults();
  // Request paths in the order they arrived.
  std::vector<std::string> RequestedPaths() const;

  // The file a request path names, or nullopt if it is outside the tree or not a regular file.
  std::optional<std::filesystem::path> Resolve(std::string_view requestPath) const;

  // The analytics collector and the push-message stream served beside the files.
  ServiceEndpoints& Services() { return services_; }

 private:
  ServerFault FaultFor(std::string_view requestPath) const;

  std::filesystem::path root_;
  ServiceEndpoints services_;
  std::unique_ptr<httplib::Server> server_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, ServerFault> faults_;
  std::vector<std::string> requested_;
};

}  // namespace glimmer::content
