// SetVersion over a 1000-line level description (200 levels x 5 lines).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "game/game_manager.h"
#include "platform/core/scene.h"
#include "platform/store/preference_store.h"

namespace {

using namespace glimmer;

// Times GameManager::SetVersion alone: the level records are built, assigned to the static
// coordinates and loaded by LoadLevesData before the timed loop, which then asks for a different
// level on each pass.
void BM_SetVersion(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("glimmer-bench-" + std::to_string(std::random_device{}()));
  PreferenceStore::Install(PreferenceStore::Open(dir));
  std::string text;
  for (int level = 1; level <= 200; ++level) {
    for (int k = 0; k < 5; ++k) text += std::to_string(level) + ";0;" + std::to_string(10 + 90 * k) + ";40;30;30\r";
  }
  Scene scene;
  GameManager& game = scene.CreateObject("game").AddComponent<GameManager>();
  GameManager::coordinates = text;
  GameManager::LevelSolvedCountForPackage = "qx_dravens";
  game.LoadLevesData();
  int level = 1;
  for (auto _ : state) {
    game.SetVersion(level);
    // Runs 1 to 200 and wraps, as 200 % 200 + 1 is 1, so the loop stays on levels that have
    // records.
    level = level % 200 + 1;
    benchmark::DoNotOptimize(game.imageStepsData);
  }
  PreferenceStore::Install(nullptr);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SetVersion)->Unit(benchmark::kMicrosecond);

}  // namespace
