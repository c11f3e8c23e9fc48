/*
 * Joins any streamable values into one message and passes it on with its level, filtering before
 * the text is built.
 */
#pragma once

#include <sstream>
#include <string_view>

namespace glimmer {

// The numeric order is the order of severity: the filter compares levels with <, so a new level
// must be numbered by its rank.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Diagnostic log on stderr. Lines below the threshold are dropped.
class Log {
 public:
  static void SetThreshold(LogLevel level);
  static LogLevel Threshold();
  static void Write(LogLevel level, std::string_view message);

  template <typename... Parts>
  static void Debug(const Parts&... parts) { Emit(LogLevel::Debug, parts...); }
  template <typename... Parts>
  static void Info(const Parts&... parts) { Emit(LogLevel::Info, parts...); }
  template <typename... Parts>
  static void Warning(const Parts&... parts) { Emit(LogLevel::Warning, parts...); }
  template <typename... Parts>
  static void Error(const Parts&... parts) { Emit(LogLevel::Error, parts...); }

 private:
  template <typename... Parts>
  static void Emit(LogLevel level, const Parts&... parts) {
    // Tested before the stream exists, so a dropped line costs no formatting; the caller's
    // arguments are still evaluated.
    if (level < Threshold()) return;
    std::ostringstream line;
    (line << ... << parts);
    // The parts were joined without separators: Info("n=", 3) writes "n=3".
    Write(level, line.str());
  }
};

}  // namespace glimmer
