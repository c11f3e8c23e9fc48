#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace glimmer {

struct CommandLineOptions {
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> settingsFile;
  std::optional<std::string> device;     // a known device profile name
  std::optional<std::string> language;   // device language used on a first start
  bool headless = false;
  std::optional<long> frames;            // run this many frames, then end normally
  std::optional<std::filesystem::path> screenshot;  // written after the last frame
  std::optional<std::filesystem::path> script;
  // A deep link to open: handed to the running game when there is one, else opened by this one.
  std::optional<std::string> open;
  bool help = false;
};

// Parses the program's arguments. On a bad argument returns nullopt and sets `error` to a
// one-line message naming it.
std::optional<CommandLineOptions> ParseCommandLine(const std::vector<std::string>& arguments, std::string& error);
std::string CommandLineUsage();

}  // namespace glimmer
