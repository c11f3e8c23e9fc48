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
    return 2;
  }
  if (options->help) {
    std::cout << glimmer::CommandLineUsage();
    return 0;
  }
  return glimmer::RunGame(*options);
}
