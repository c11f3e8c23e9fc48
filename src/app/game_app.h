#pragma once

#include "app/command_line.h"

namespace glimmer {

// The program: opens the player's store, builds the game scene and runs its frames.
// Returns the process exit status.
int RunGame(const CommandLineOptions& options);

}  // namespace glimmer
