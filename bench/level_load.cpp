// Loading a level (NextLevel) for the first package and for a downloaded one: with the picture
// decoded on the main thread (a level far from the last one, so nothing was decoded ahead) and
// going on to the next level once its picture has been decoded ahead; and what stays alive after
// many loads.
#include <benchmark/benchmark.h>

#include <string>

#include "common/generated_game.h"
#include "common/process_status.h"
#include "game/game_manager.h"
#include "platform/core/worker_pool.h"
#include "platform/graphics/picture.h"

namespace {

using namespace glimmer;

long ResidentKilobytes() { return testing::ProcessStatusKilobytes("VmRSS"); }

using Game = testing::GeneratedGame;

// `step` 1 goes on level by level, each picture decoded ahead while the "player" plays (outside
// the timing); a larger step jumps past what was decoded ahead.
void LoadLevels(benchmark::State& state, int package, int step) {
  Game game(package);
  // As the game's runtime does from its first frame on.
  WorkerPool::Shared().LimitParallelJobs(WorkerPool::CoresBesideMainThread());
  GameManager& g = *game.controllers.gameManager;
  int level = 1;
  for (int i = 0; i < 3; ++i) g.NextLevel();  // warm up
  const long before = ResidentKilobytes();
  long loads = 0;
  for (auto _ : state) {
    if (step == 1) {
      state.PauseTiming();
      WorkerPool::Shared().WaitIdle();
      state.ResumeTiming();
    }
    GameManager::currentLevel = level;
    g.NextLevel();
    level = (level + step - 1) % 200 + 1;
    ++loads;
  }
  state.counters["rss_growth_percent"] = before > 0 ? 100.0 * (ResidentKilobytes() - before) / before : 0;
  state.counters["rss_mib"] = ResidentKilobytes() / 1024.0;
  state.counters["live_pictures_after"] = static_cast<double>(Picture::LiveCount());
  state.counters["loads"] = static_cast<double>(loads);
}

void BM_NextLevelFirstPackage(benchmark::State& state) { LoadLevels(state, 0, 7); }
void BM_NextLevelBundlePackage(benchmark::State& state) { LoadLevels(state, 1, 7); }
void BM_NextLevelFirstPackagePrefetched(benchmark::State& state) { LoadLevels(state, 0, 1); }
void BM_NextLevelBundlePackagePrefetched(benchmark::State& state) { LoadLevels(state, 1, 1); }
BENCHMARK(BM_NextLevelFirstPackage)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_NextLevelBundlePackage)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_NextLevelFirstPackagePrefetched)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_NextLevelBundlePackagePrefetched)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// 200 consecutive loads: the resident memory stays flat.
BENCHMARK(BM_NextLevelBundlePackagePrefetched)->Name("BM_TwoHundredLoads")->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
