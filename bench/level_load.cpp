// Loading a level (NextLevel) for the first package and for a downloaded one, with the pictures
// decoded each time; and what stays alive after many loads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "game/game_manager.h"
#include "packages/package_manager.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/graphics/picture.h"
#include "platform/store/preference_store.h"
#include "scene/game_scene.h"

namespace {

using namespace glimmer;
namespace fs = std::filesystem;

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

struct Game {
  fs::path dataDir;
  std::unique_ptr<Scene> scene;
  GameSceneControllers controllers;

  explicit Game(int package) {
    Log::SetThreshold(LogLevel::Error);
    dataDir = fs::temp_directory_path() / ("glimmer-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(dataDir);
    AppPaths::SetPersistentDataPath(dataDir);
    PreferenceStore::Install(PreferenceStore::Open(dataDir));
    if (package != 0) {
      const std::string name = PackageManager::packages[package];
      const fs::path source = fs::path(GLIMMER_DEFAULT_SERVER_DIR) / "asset_bundles/android" / name;
      fs::create_directories(dataDir / name);
      for (const auto& file : {std::string("AssetBundles"), name + "_txt", name}) {
        fs::copy_file(source / file, dataDir / name / file);
      }
      PreferenceStore::Instance().SetInt("ACTIVE_PACKAGE", package);
      PreferenceStore::Instance().SetInt("FirstRun", 1);
    }
    GameManager::instance = nullptr;
    Time::Reset();
    scene = std::make_unique<Scene>();
    controllers = BuildGameScene(*scene);
    scene->Start();
    scene->Tick(1.0 / 60);
  }
  ~Game() {
    scene.reset();
    PreferenceStore::Install(nullptr);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }
};

void LoadLevels(benchmark::State& state, int package) {
  Game game(package);
  GameManager& g = *game.controllers.gameManager;
  int level = 1;
  for (int i = 0; i < 3; ++i) g.NextLevel();  // warm up
  const long before = ResidentKilobytes();
  long loads = 0;
  for (auto _ : state) {
    GameManager::currentLevel = level;
    g.NextLevel();
    level = level % 200 + 1;
    ++loads;
  }
  state.counters["rss_growth_percent"] = before > 0 ? 100.0 * (ResidentKilobytes() - before) / before : 0;
  state.counters["live_pictures_after"] = static_cast<double>(Picture::LiveCount());
  state.counters["loads"] = static_cast<double>(loads);
}

void BM_NextLevelFirstPackage(benchmark::State& state) { LoadLevels(state, 0); }
void BM_NextLevelBundlePackage(benchmark::State& state) { LoadLevels(state, 1); }
BENCHMARK(BM_NextLevelFirstPackage)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_NextLevelBundlePackage)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// 200 consecutive loads: the resident memory stays flat.
BENCHMARK(BM_NextLevelBundlePackage)->Name("BM_TwoHundredLoads")->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
