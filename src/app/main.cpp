/*
 * Turns the command line into a configured game, runs it and passes its exit status on; either
 * step before the run can end the program with a message.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  const auto options = glimmer::ParseCommandLine(arguments, error);
  if (!options) {
    std::cerr << "glimmerdown: " << error << " (see --help)\n";
    return glimmer::GameApp::kExitBadConfiguration;
  }
  // Handled before Configure, so the usage text appears even when the settings or script are bad.
  if (options->help) {
    std::cout << glimmer::CommandLineUsage();
    return glimmer::GameApp::kExitOk;
  }
  auto app = glimmer::GameApp::Configure(*options, error);
  if (!app) {
    std::cerr << "glimmerdown: " << error << "\n";
    return glimmer::GameApp::kExitBadConfiguration;
  }
  return app->Run();
}
