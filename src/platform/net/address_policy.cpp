/*
 * Judges an address by the text of its scheme and host alone, without resolving any name.
 * libcurl's URL parser takes the address apart, so the host that is checked is read by the rules
 * of the same library that http_client.cpp uses for its transfers.
 */
#include "platform/net/address_policy.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace glimmer {
namespace {

struct UrlParts {
  std::string scheme;
  std::string host;
};

// With flags 0 the parser guesses no scheme, so "example.org/a" fails here and Check calls it
// malformed. On failure `parts` stays untouched.
bool Split(const std::string& url, UrlParts& parts) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
  char* scheme = nullptr;
  char* host = nullptr;
  const bool ok = curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                  curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK;
  if (ok) {
    parts.scheme = scheme;
    parts.host = host;
    std::transform(parts.scheme.begin(), parts.scheme.end(), parts.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  }
  // Runs on failure too: the scheme may have been allocated although getting the host failed, and
  // curl_free accepts null.
  curl_free(scheme);
  curl_free(host);
  return ok;
}

}  // namespace

bool AddressPolicy::IsLoopbackHost(std::string_view host) {
  std::string name(host);
  // inet_pton takes no brackets, so "[::1]" becomes "::1" first.
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, name.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, name.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

bool AddressPolicy::IsPlainHttp(const std::string& url) {
  UrlParts parts;
  return Split(url, parts) && parts.scheme == "http";
}

std::string AddressPolicy::Check(const std::string& url) {
  UrlParts parts;
  if (!Split(url, parts)) return "malformed address: " + url;
  if (parts.scheme == "https") return {};
  if (parts.scheme == "http") {
    if (IsLoopbackHost(parts.host)) return {};
    return "plain HTTP is accepted only for loopback addresses: " + url;
  }
  return "unsupported scheme " + parts.scheme + ": " + url;
}

}  // namespace glimmer
