/*
 * Writes each message as one prefixed line on stderr if its level reaches the process-wide
 * threshold, which is atomic so that threads can read and change it without a lock.
 */
#include "platform/core/log.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace glimmer {

namespace {
std::atomic<LogLevel> threshold{LogLevel::Info};

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}
}  // namespace

void Log::SetThreshold(LogLevel level) { threshold = level; }
LogLevel Log::Threshold() { return threshold; }

void Log::Write(LogLevel level, std::string_view message) {
  // Emit filters as well, but Write is public and can be called directly.
  if (level < threshold.load()) return;
  // One fputs per line so lines from worker threads do not interleave.
  std::string line = "[glimmerdown ";
  line += LevelName(level);
  line += "] ";
  line += message;
  line += '\n';
  std::fputs(line.c_str(), stderr);
}

}  // namespace glimmer
