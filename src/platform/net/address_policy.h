#pragma once

#include <string>
#include <string_view>

namespace glimmer {

// Which addresses the HTTP client may reach: HTTPS anywhere, plain HTTP only on this machine
// (loopback), because nothing on the way may read or change what an unencrypted request gets.
class AddressPolicy {
 public:
  // Empty when the address may be requested; otherwise why not.
  static std::string Check(const std::string& url);
  // "localhost", 127.0.0.0/8 and ::1, with or without brackets.
  static bool IsLoopbackHost(std::string_view host);
  static bool IsPlainHttp(const std::string& url);
};

}  // namespace glimmer
