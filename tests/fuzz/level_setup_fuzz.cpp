// The level set-up from description lines: the input's first five lines (cut at line feeds) go
// into the level's five slots and the real game scene sets the level up from them.
#include <memory>

#include "common/generated_game.h"
#include "fuzz_support.h"
#include "game/game_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto* game = [] {
    glimmer::fuzz::UseGeneratedResources();
    auto* made = new glimmer::testing::GeneratedGame(0);  // one scene for every input, never torn down
    glimmer::fuzz::RemoveAtExit(made->dataDir);
    return made;
  }();
  glimmer::fuzz::QuietLog();
  glimmer::GameManager& manager = game->game();
  std::string_view rest = glimmer::fuzz::Text(data, size);
  for (std::string& slot : manager.imageStepsData) {
    const auto [line, after] = glimmer::fuzz::SplitOnce(rest, '\n');
    slot = std::string(line);
    rest = after;
  }
  manager.currentLevelSolvedCount = size > 0 ? data[0] % 40 : 0;
  manager.SetLevel();
  return 0;
}
