#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace glimmer::content {

// Serves a package server tree read-only over HTTP, as any static file host would: GET and HEAD
// of regular files below the root, 404 for anything else. No listings, no ".." and nothing
// reached through a symbolic link that leads outside the root.
class PackageServer {
 public:
  explicit PackageServer(std::filesystem::path root);
  ~PackageServer();

  // Binds (port 0 picks a free one); returns the bound port, or nullopt with the reason.
  std::optional<int> Bind(const std::string& host, int port, std::string* error);
  // Serves until Stop(); call after a successful Bind.
  void Serve();
  void Stop();

  // The file a request path names, or nullopt if it is outside the tree or not a regular file.
  std::optional<std::filesystem::path> Resolve(std::string_view requestPath) const;

 private:
  std::filesystem::path root_;
  std::unique_ptr<httplib::Server> server_;
};

}  // namespace glimmer::content
