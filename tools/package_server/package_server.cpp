#include "package_server.h"

#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace glimmer::content {
namespace {

constexpr std::size_t kChunkBytes = 1 << 16;

}  // namespace

PackageServer::PackageServer(std::filesystem::path root) : server_(std::make_unique<httplib::Server>()) {
  std::error_code code;
  root_ = std::filesystem::canonical(root, code);
  if (code) root_ = std::move(root);

  // GET handlers answer HEAD too, with the same headers and no body.
  server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    const auto file = Resolve(request.path);
    if (!file) {
      response.status = 404;
      response.set_content("Not Found\n", "text/plain");
      return;
    }
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(*file, sizeError);
    if (sizeError) {
      response.status = 404;
      response.set_content("Not Found\n", "text/plain");
      return;
    }
    auto stream = std::make_shared<std::ifstream>(*file, std::ios::binary);
    if (!*stream) {
      response.status = 404;
      response.set_content("Not Found\n", "text/plain");
      return;
    }
    response.status = 200;
    response.set_content_provider(
        static_cast<std::size_t>(size), "application/octet-stream",
        [stream](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          std::vector<char> buffer(std::min(length, kChunkBytes));
          stream->seekg(static_cast<std::streamoff>(offset));
          stream->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
          const std::streamsize got = stream->gcount();
          if (got <= 0) return false;
          return sink.write(buffer.data(), static_cast<std::size_t>(got));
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

PackageServer::~PackageServer() { Stop(); }

std::optional<std::filesystem::path> PackageServer::Resolve(std::string_view requestPath) const {
  if (requestPath.empty() || requestPath.front() != '/') return std::nullopt;
  std::filesystem::path relative;
  std::size_t start = 1;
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
  const auto [rootEnd, unused] =
      std::mismatch(root_.begin(), root_.end(), resolved.begin(), resolved.end());
  if (rootEnd != root_.end()) return std::nullopt;
  if (!std::filesystem::is_regular_file(resolved, code)) return std::nullopt;
  return resolved;
}

std::optional<int> PackageServer::Bind(const std::string& host, int port, std::string* error) {
  std::error_code code;
  if (!std::filesystem::is_directory(root_, code)) {
    *error = "the root " + root_.string() + " is not a directory";
    return std::nullopt;
  }
  const int bound = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    *error = "cannot listen on " + host + ":" + std::to_string(port);
    return std::nullopt;
  }
  return bound;
}

void PackageServer::Serve() { server_->listen_after_bind(); }

void PackageServer::Stop() {
  if (server_) server_->stop();
}

}  // namespace glimmer::content
