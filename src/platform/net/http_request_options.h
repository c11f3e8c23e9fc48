#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace glimmer {

// What one request asks for. A request with a file writes the response body there as it
// arrives; without one it keeps the body in memory (small answers only: keep the limit low).
struct HttpRequestOptions {
  std::string url;
  // "GET" or "POST".
  std::string method = "GET";
  std::string body;
  std::string contentType;
  std::filesystem::path file;
  // A body beyond this many bytes fails the request; 0 takes the client's default.
  std::uint64_t maxBodyBytes = 0;
  // 0 takes the client's defaults.
  double connectTimeoutSeconds = 0;
  // No byte for this long is an error.
  double stallSeconds = 0;
  // Hash the body as it arrives (HttpRequest::BodySha256).
  bool hashBody = false;
  // The file is flushed to the disk before the request counts as done (an install that must
  // survive a power cut); it costs the time the disk takes.
  bool syncFile = false;
};

// Client-wide defaults; tests shorten the timeouts and name a CA file of their own.
struct HttpClientDefaults {
  // Empty: the system's certificate store.
  std::filesystem::path caFile;
  double connectTimeoutSeconds = 15;
  double stallSeconds = 30;
  int maxRedirects = 5;
  std::uint64_t maxFileBodyBytes = std::uint64_t{1} << 30;
  std::uint64_t maxMemoryBodyBytes = std::uint64_t{1} << 20;
};

}  // namespace glimmer
