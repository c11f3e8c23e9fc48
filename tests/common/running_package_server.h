/*
 * Binds in the constructor and serves from a background thread until the destructor, so the server
 * lives exactly as long as the object's scope. When binding fails no thread starts: Running() is
 * false, Error() holds the reason and the port stays 0. A test should therefore check Running()
 * before it uses the address.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "package_server.h"

namespace glimmer::testing {

// The package server on a loopback port it picks, served from a thread of the test.
class RunningPackageServer {
 public:
  explicit RunningPackageServer(const std::filesystem::path& root,
                                std::optional<content::ServerTls> tls = std::nullopt)
      : server_(root, tls), scheme_(tls ? "https" : "http") {
    server_.SetKeepAliveSeconds(0);
    std::string error;
    if (const auto bound = server_.Bind("127.0.0.1", 0, &error)) {
      port_ = *bound;
      thread_ = std::thread([this] { server_.Serve(); });
    } else {
      error_ = error;
    }
  }
  ~RunningPackageServer() {
    // Stop has to come before join, which waits for Serve to return. After a failed bind there is
    // no thread to join.
    server_.Stop();
    if (thread_.joinable()) thread_.join();
  }

  bool Running() const { return port_ > 0; }
  const std::string& Error() const { return error_; }
  int Port() const { return port_; }
  // Ends in "/".
  std::string BaseAddress() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_) + "/"; }
  content::PackageServer& Server() { return server_; }

 private:
  content::PackageServer server_;
  std::string scheme_;
  int port_ = 0;
  std::string error_;
  std::thread thread_;
};

}  // namespace glimmer::testing
