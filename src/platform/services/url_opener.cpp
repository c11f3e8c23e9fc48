/*
 * Checks an address, then starts the opener program on it as a child process and returns at once.
 * Open refuses whatever MayOpen rejects, so the check cannot be skipped by a caller. A true result
 * means the program was started, not that a page appeared.
 */
#include "platform/services/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>
#include <vector>

#include "platform/core/log.h"

extern char** environ;

namespace glimmer {

namespace {
std::string LowerScheme(std::string_view url) {
  const auto colon = url.find(':');
  // Without a colon the scheme is empty, which matches none of the accepted ones.
  if (colon == std::string_view::npos) return {};
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}
}  // namespace

bool UrlOpener::MayOpen(std::string_view url) {
  for (char c : url) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  const std::string scheme = LowerScheme(url);
  // "mailto:" is 7 characters, so something must follow it.
  if (scheme == "mailto") return url.size() > 7;
  if (scheme != "http" && scheme != "https") return false;
  // A web address names a host: "https://" and something after it.
  const std::string_view rest = url.substr(scheme.size() + 1);
  return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
}

bool UrlOpener::Open(const std::string& url) {
  if (!MayOpen(url)) {
    Log::Warning("not opening \"", url, "\": only http, https and mailto addresses are opened");
    return false;
  }
  std::vector<char*> argv = {program_.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, program_.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    Log::Warning("cannot start ", program_, " to open ", url);
    return false;
  }
  // The opener may stay a while (a browser it started); reap it without holding the frame.
  std::thread([child] {
    // Until it is waited for, a finished child stays as a zombie process. The id is captured by
    // value because this thread outlives the call.
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return true;
}

void UrlOpener::SetProgram(std::string program) { program_ = std::move(program); }
const std::string& UrlOpener::Program() { return program_; }

}  // namespace glimmer
