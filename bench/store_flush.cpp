// Cost of the settings flush the game does after most actions: the seven global settings keys
// written into a store that already holds a full player's worth of keys, then one Save().

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/store/preference_store.h"

namespace {

constexpr int kStoredKeys = 2000;

class StoreDirectory {
 public:
  StoreDirectory()
      : path_(std::filesystem::temp_directory_path() /
              ("glimmer_bench_store_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
  }
  ~StoreDirectory() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Found masks, error counts and completion flags of four packages, as a long-time player has.
void FillLikeAPlayer(glimmer::PreferenceStore& store) {
  const char* packages[] = {"qx_dravens", "qx_lumen", "qx_harbor", "qx_tide"};
  int written = 0;
  for (int level = 0; written < kStoredKeys; ++level) {
    for (const char* package : packages) {
      if (written < kStoredKeys) store.SetInt(package + std::to_string(level), 31), ++written;
      if (written < kStoredKeys) store.SetInt("ErrorCount" + std::string(package) + std::to_string(level + 1), 2), ++written;
    }
  }
  store.Save();
}

void BM_SaveSettingsFlush(benchmark::State& state) {
  glimmer::Log::SetThreshold(glimmer::LogLevel::Warning);
  StoreDirectory directory;
  auto store = glimmer::PreferenceStore::Open(directory.Path());
  FillLikeAPlayer(*store);
  int round = 0;
  for (auto _ : state) {
    ++round;  // fresh values each time, so every flush really writes
    store->SetInt("qx_dravensCurrentLevel", round % 200 + 1);
    store->SetInt("SoundState", round & 1);
    store->SetInt("SFXState", 1);
    store->SetInt("FirstRun", 1);
    store->SetInt("Coins", round);
    store->SetInt("AdMobReward", 5);
    store->SetInt("CursorShown", round & 1);
    if (!store->Save()) state.SkipWithError("Save failed");
  }
  state.counters["stored_keys"] = static_cast<double>(store->KeyCount());
}
BENCHMARK(BM_SaveSettingsFlush)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Start-up cost: opening (with its integrity check) and loading a full store.
void BM_OpenFullStore(benchmark::State& state) {
  glimmer::Log::SetThreshold(glimmer::LogLevel::Warning);
  StoreDirectory directory;
  FillLikeAPlayer(*glimmer::PreferenceStore::Open(directory.Path()));
  for (auto _ : state) {
    auto store = glimmer::PreferenceStore::Open(directory.Path());
    benchmark::DoNotOptimize(store->KeyCount());
  }
}
BENCHMARK(BM_OpenFullStore)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The store work of one found difference on the main thread: its found mask saved, then the seven
// settings keys saved by SaveSettings. Arg 0 is how the store did it before (an fsync per commit,
// two commits, every settings key rewritten: emulated here by changing them all); arg 1 is how it
// does it now (the frame's saves in one commit at its end, unchanged keys skipped, the commit safe
// from a killed program without waiting for the disk).
void BM_FoundDifferenceStoreWork(benchmark::State& state) {
  glimmer::Log::SetThreshold(glimmer::LogLevel::Warning);
  const bool now = state.range(0) == 1;
  StoreDirectory directory;
  auto store = glimmer::PreferenceStore::Open(
      directory.Path(), now ? glimmer::PreferenceStore::Durability::SurviveProgramCrash
                            : glimmer::PreferenceStore::Durability::SyncEveryCommit);
  FillLikeAPlayer(*store);
  int round = 0;
  for (auto _ : state) {
    ++round;
    const int settingsValue = now ? 1 : round;  // before, every key was written again
    if (now) store->BeginFrame();
    store->SetInt("qx_dravens" + std::to_string(round % 200), round % 31 + 1);
    store->Save();
    store->SetInt("qx_dravensCurrentLevel", settingsValue);
    store->SetInt("SoundState", settingsValue);
    store->SetInt("SFXState", settingsValue);
    store->SetInt("FirstRun", settingsValue);
    store->SetInt("Coins", settingsValue);
    store->SetInt("AdMobReward", settingsValue);
    store->SetInt("CursorShown", settingsValue);
    if (!store->Save()) state.SkipWithError("Save failed");
    if (now && !store->EndFrame()) state.SkipWithError("the frame's commit failed");
  }
}
BENCHMARK(BM_FoundDifferenceStoreWork)->Arg(0)->Arg(1)->ArgName("now")->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
