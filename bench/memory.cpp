// The whole game's memory (scene, pictures, sounds, fonts, the renderer's textures and copies) on
// the notched phone (1080 x 2340, software renderer) after 20 and after 200 level loads, each
// level shown for a few frames as a player leafing on. Besides the resident set it reports where
// the memory lies: the heap in use, the renderer's textures and scaled copies, and the drawn labels.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "common/game_test_support.h"
#include "common/headless_game.h"
#include "common/process_status.h"
#include "memory_counters.h"
#include "game/game_manager.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/device/device_profile.h"
#include "platform/device/input.h"
#include "platform/sdl/sdl_runtime.h"
#include "platform/store/preference_store.h"
#include "scene/game_scene.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;

// Each reading is taken once the level loaded last has been on screen for a second, as a player
// sees it, rather than in the middle of its loading.
constexpr int kSettleFrames = 60;

class LoadedGame {
 public:
  LoadedGame() {
    Log::SetThreshold(LogLevel::Error);
    dataDir_ = fs::temp_directory_path() / ("glimmer-memory-" + std::to_string(std::random_device{}()));
    fs::create_directories(dataDir_);
    AppPaths::SetPersistentDataPath(dataDir_);
    PreferenceStore::Install(PreferenceStore::Open(dataDir_));
    PreferenceStore::Instance().SetInt("FirstRun", 1);
    runtime_ = testing::StartHeadlessRuntime("notch", dataDir_);
    Input::Reset();
    scene_ = std::make_unique<Scene>();
    controllers_ = testing::StartGameScene(*scene_);
  }
  ~LoadedGame() {
    scene_.reset();
    runtime_.reset();
    PreferenceStore::Install(nullptr);
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }
  bool Ready() const { return runtime_ && controllers_.gameManager; }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime_->RunFrame(*scene_, 1.0 / 60);
  }
  // From the menu into the level screen, then `count` levels one after another.
  void Play() {
    Frames(10);
    controllers_.gameManager->Play();
    Frames(90);
  }
  void LoadLevels(int count) {
    for (int i = 0; i < count; ++i) {
      GameManager::currentLevel = GameManager::currentLevel % GameManager::LEVELS_COUNT + 1;
      controllers_.gameManager->NextLevel();
      Frames(5);
    }
  }

  // Where the memory lies now, as benchmark counters with `suffix`.
  void Report(benchmark::State& state, const std::string& suffix) {
    testing::ReportMemoryCounters(state, runtime_->renderer(), suffix);
  }

 private:
  fs::path dataDir_;
  std::unique_ptr<SdlRuntime> runtime_;
  std::unique_ptr<Scene> scene_;
  GameSceneControllers controllers_;
};

void BM_MemoryOverLevelLoads(benchmark::State& state) {
  for (auto _ : state) {
    LoadedGame game;
    if (!game.Ready()) {
      state.SkipWithError("no game");
      return;
    }
    game.Play();
    game.LoadLevels(20);
    game.Frames(kSettleFrames);
    const long after20 = testing::ProcessStatusKilobytes("VmRSS");
    game.Report(state, "_after_20");
    game.LoadLevels(180);
    game.Frames(kSettleFrames);
    const long after200 = testing::ProcessStatusKilobytes("VmRSS");
    game.Report(state, "_after_200");
    state.counters["growth_percent"] = 100.0 * static_cast<double>(after200 - after20) / static_cast<double>(after20);
  }
}
BENCHMARK(BM_MemoryOverLevelLoads)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace glimmer
