#pragma once

#include <string>
#include <string_view>

namespace glimmer {

// Opens a web page or a mail draft in the desktop's own program. Only http, https and mailto
// addresses are opened; anything else is logged and refused. The address reaches the opener
// program as one argument of posix_spawn, never through a shell.
class UrlOpener {
 public:
  // Whether the address has a scheme the game may open (letter case of the scheme ignored) and
  // holds no control characters.
  static bool MayOpen(std::string_view url);
  // Starts the opener on the address without waiting for it; false when refused or the opener
  // could not be started.
  static bool Open(const std::string& url);

  // The opener program, looked up on PATH when it has no "/"; "xdg-open" by default.
  static void SetProgram(std::string program);
  static const std::string& Program();

 private:
  static inline std::string program_ = "xdg-open";
};

}  // namespace glimmer
