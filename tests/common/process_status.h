#pragma once

#include <sys/types.h>

#include <fstream>
#include <string>

namespace glimmer::testing {

// A line of a process's /proc status in kB ("VmRSS", "VmHWM", "RssAnon", "RssFile"); 0 when the
// line or the process is missing. `pid` 0 is this process.
inline long ProcessStatusKilobytes(const std::string& field, pid_t pid = 0) {
  std::ifstream status(pid == 0 ? std::string("/proc/self/status") : "/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  }
  return 0;
}

}  // namespace glimmer::testing
