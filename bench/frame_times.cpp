// Every frame's time through a played session on the notched phone (1080 x 2340, software
// renderer): 20 levels found difference by difference with their sparkles, completion panels and
// loading-mask transitions, the thumbnail menu opened and closed, and the language changed, on
// the real scene. Reports the worst frame, the 99th percentile and the mean, and fails (exit
// status 1) when a frame went over its budget, 8 ms unless GLIMMER_FRAME_BUDGET_MS says otherwise
// (0: no budget); run it on an idle machine. GLIMMER_FRAME_WORST=N lists the N slowest frames
// with what they cost. The cpu_ figures count only the main thread's own processor time.
// BM_CompletionScreenDrawnWhole and BM_ThumbnailMenuDrawnWhole time those screens drawn whole, as in
// the frame a panel comes or goes in.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <time.h>
#include <string>
#include <vector>

#include "app/script_player.h"
#include "common/game_test_support.h"
#include "common/headless_game.h"
#include "memory_counters.h"
#include "game/game_manager.h"
#include "localization/localization.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/device/device_profile.h"
#include "platform/device/input.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_runtime.h"
#include "platform/store/preference_store.h"
#include "scene/game_scene.h"
#include "scene/pictures_on_first_show.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;

bool overBudget = false;

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

class PlayedSession {
 public:
  PlayedSession() {
    Log::SetThreshold(LogLevel::Error);
    dataDir_ = fs::temp_directory_path() / ("glimmer-frames-" + std::to_string(std::random_device{}()));
    fs::create_directories(dataDir_);
    AppPaths::SetPersistentDataPath(dataDir_);
    PreferenceStore::Install(PreferenceStore::Open(dataDir_));
    PreferenceStore::Instance().SetInt("FirstRun", 1);
    // The rate prompt at 10 solved levels would stand in the way of a session of 20.
    PreferenceStore::Instance().SetInt("RateBoxCON10", 1);
    PreferenceStore::Instance().SetInt("RateBoxCON30", 1);
    runtime_ = testing::StartHeadlessRuntime("notch", dataDir_);
    Input::Reset();
    scene_ = std::make_unique<Scene>();
    controllers_ = testing::StartGameScene(*scene_, runtime_.get());
  }
  ~PlayedSession() {
    scene_.reset();
    runtime_.reset();
    PreferenceStore::Install(nullptr);
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }
  bool Ready() const { return runtime_ && controllers_.gameManager; }

  // What one frame cost, for the list of the worst.
  struct FrameRecord {
    double ms;
    double cpuMs;  // the main thread's own processor time: the rest went to other threads
    int index;
    std::string phase;
    Renderer::FrameStats render;
  };

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const double cpuStart = ThreadCpuMs();
      // As the game runs a frame: the frame's saves share one commit at its end, and after the
      // first frame the hidden panels' pictures are decoded ahead.
      PreferenceStore& store = PreferenceStore::Instance();
      store.BeginFrame();
      runtime_->RunFrame(*scene_, 1.0 / 60);
      store.EndFrame();
      if (frameMs_.empty()) PicturesOnFirstShow::DecodeAhead();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      const double cpuMs = ThreadCpuMs() - cpuStart;
      frameMs_.push_back(ms);
      frameCpuMs_.push_back(cpuMs);
      worstByPhase_[phase_] = std::max(worstByPhase_[phase_], ms);
      records_.push_back({ms, cpuMs, static_cast<int>(frameMs_.size()) - 1, phase_, runtime_->renderer().LastFrameStats()});
    }
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60)); }
  bool Tap(const SceneObject* object) {
    if (!object) return false;
    std::string why;
    const auto point = ScriptPlayer::ScreenPointOf(*object, {0.5f, 0.5f}, why);
    if (!point) return false;
    Input::InjectTouch(0, TouchPhase::Began, *point);
    Frames(1);
    Input::InjectTouch(0, TouchPhase::Ended, *point);
    Frames(2);
    return true;
  }
  bool Tap(const char* path) { return Tap(scene_->Find(path)); }

  // One session: false if the game did not go where a player would.
  bool Play(int levels) {
    GameManager& game = *controllers_.gameManager;
    phase_ = "start";
    Frames(10);
    phase_ = "transition";
    if (!Tap("Canvas/panelMain/playButton")) return false;
    Seconds(1.5);
    for (int level = 1; level <= levels; ++level) {
      phase_ = "finding";
      for (int k = 0; k < 5; ++k) {
        if (!Tap(game.diffButton[k])) return false;
        Seconds(0.4);
      }
      phase_ = "completion";
      Seconds(3);  // the last sparkle dies away, the completion panel types itself out
      if (!game.panelHint->ActiveSelf()) return false;
      if (level % 5 == 0) {
        phase_ = "thumbnails";
        game.ShowMenuThumbs();
        Seconds(1);
        game.BackFromMenuThumbs();
        Seconds(0.5);
        phase_ = "language";
        controllers_.localization->UpdateUI(level % 10 == 0 ? 0 : 15);  // English and back to Arabic
        Seconds(0.5);
      }
      phase_ = "transition";
      if (!Tap(game.panelHint->Find("papyrus/nextLevel"))) return false;
      Seconds(1.5);
    }
    return true;
  }
  // Plays the first level through to its completion panel, typed out, its character cheering.
  bool PlayToCompletion() {
    if (!Tap("Canvas/panelMain/playButton")) return false;
    Seconds(1.5);
    for (int k = 0; k < 5; ++k) {
      if (!Tap(controllers_.gameManager->diffButton[k])) return false;
      Seconds(0.4);
    }
    Seconds(3);
    return controllers_.gameManager->panelHint->ActiveSelf();
  }
  GameManager& Game() { return *controllers_.gameManager; }
  // One frame drawn whole, as when a panel comes or goes over the screen: its time in ms.
  double WholeFrameMs() {
    runtime_->renderer().Invalidate();
    const auto start = std::chrono::steady_clock::now();
    runtime_->RunFrame(*scene_, 1.0 / 60);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  void ReportMemory(benchmark::State& state) { testing::ReportMemoryCounters(state, runtime_->renderer(), "_end"); }
  const std::vector<double>& FrameMs() const { return frameMs_; }
  const std::vector<double>& FrameCpuMs() const { return frameCpuMs_; }
  const std::map<std::string, double>& WorstByPhase() const { return worstByPhase_; }
  // The `count` slowest frames: the frame's time against the renderer's survey and drawing, the
  // share of the screen drawn and the pictures uploaded; the rest of a frame is the game's own work.
  void PrintWorst(std::size_t count) const {
    std::vector<FrameRecord> worst = records_;
    std::sort(worst.begin(), worst.end(), [](const FrameRecord& a, const FrameRecord& b) { return a.ms > b.ms; });
    worst.resize(std::min(count, worst.size()));
    const double screen = static_cast<double>(runtime_->renderer().Width()) * runtime_->renderer().Height();
    std::printf("%-6s %-11s %8s %8s %8s %8s %8s %6s %8s\n", "frame", "phase", "ms", "cpu", "survey", "draw", "other",
                "drawn", "uploads");
    for (const FrameRecord& r : worst) {
      const double other = r.ms - r.render.surveyMs - r.render.drawMs;
      std::printf("%-6d %-11s %8.2f %8.2f %8.2f %8.2f %8.2f %5.0f%% %8llu\n", r.index, r.phase.c_str(), r.ms, r.cpuMs,
                  r.render.surveyMs, r.render.drawMs, other, 100.0 * static_cast<double>(r.render.damagedPixels) / screen,
                  static_cast<unsigned long long>(r.render.uploads));
    }
  }

 private:
  fs::path dataDir_;
  std::unique_ptr<SdlRuntime> runtime_;
  std::unique_ptr<Scene> scene_;
  GameSceneControllers controllers_;
  std::vector<double> frameMs_;
  std::vector<double> frameCpuMs_;
  std::string phase_;
  std::map<std::string, double> worstByPhase_;
  std::vector<FrameRecord> records_;
};

void BM_FramesOfTwentyLevels(benchmark::State& state) {
  std::vector<double> all, allCpu;
  for (auto _ : state) {
    PlayedSession session;
    const char* levels = std::getenv("GLIMMER_FRAME_LEVELS");
    if (!session.Ready() || !session.Play(levels && *levels ? std::atoi(levels) : 20)) {
      state.SkipWithError("the session did not play through");
      return;
    }
    all.insert(all.end(), session.FrameMs().begin(), session.FrameMs().end());
    allCpu.insert(allCpu.end(), session.FrameCpuMs().begin(), session.FrameCpuMs().end());
    if (const char* worst = std::getenv("GLIMMER_FRAME_WORST"); worst && *worst) session.PrintWorst(std::atoi(worst));
    for (const auto& [phase, ms] : session.WorstByPhase()) state.counters["worst_" + phase + "_ms"] = ms;
    // What the whole session holds at its end, and held at most: the renderer's kept pictures and
    // copies of the transitions and panels count here, which a run of level loads alone never shows.
    session.ReportMemory(state);
  }
  std::sort(all.begin(), all.end());
  const double worst = all.back();
  const double p99 = all[static_cast<std::size_t>(0.99 * static_cast<double>(all.size() - 1))];
  double sum = 0;
  for (double ms : all) sum += ms;
  state.counters["frames"] = static_cast<double>(all.size());
  state.counters["worst_ms"] = worst;
  state.counters["p99_ms"] = p99;
  state.counters["mean_ms"] = sum / static_cast<double>(all.size());
  state.counters["over_8ms"] = static_cast<double>(std::count_if(all.begin(), all.end(), [](double ms) { return ms > 8; }));
  // The same for the main thread's own processor time: on a busy machine, what the frame itself
  // cost apart from the time other threads and programs took its core.
  std::sort(allCpu.begin(), allCpu.end());
  state.counters["cpu_worst_ms"] = allCpu.back();
  state.counters["cpu_p99_ms"] = allCpu[static_cast<std::size_t>(0.99 * static_cast<double>(allCpu.size() - 1))];
  state.counters["cpu_over_8ms"] =
      static_cast<double>(std::count_if(allCpu.begin(), allCpu.end(), [](double ms) { return ms > 8; }));
  // The budget is a frame's at 120 Hz; GLIMMER_FRAME_BUDGET_MS sets another, 0 none. Over it, the
  // program fails (after printing every figure), so run it on an idle machine.
  const char* budgetSetting = std::getenv("GLIMMER_FRAME_BUDGET_MS");
  const double budget = budgetSetting && *budgetSetting ? std::atof(budgetSetting) : 8.0;
  if (budget > 0) {
    const auto over = std::count_if(all.begin(), all.end(), [budget](double ms) { return ms > budget; });
    std::printf("frame budget %.1f ms: %ld of %zu frames over it, the worst %.2f ms, 99th percentile %.2f ms: %s\n", budget,
                static_cast<long>(over), all.size(), worst, p99, over > 0 ? "FAILED" : "met");
    if (over > 0) overBudget = true;
  }
}
BENCHMARK(BM_FramesOfTwentyLevels)->Iterations(1)->Unit(benchmark::kSecond);

// A screen drawn whole, as in the frame a panel comes or goes in (the scaled copies made): the
// completion panel over the level screen, and the thumbnail menu. Each frame moves the character
// and the fireworks on, as the game does.
void WholeScreen(benchmark::State& state, bool thumbnails) {
  PlayedSession session;
  if (!session.Ready() || !session.PlayToCompletion()) {
    state.SkipWithError("the session did not reach the completion panel");
    return;
  }
  if (thumbnails) {
    session.Game().ShowMenuThumbs();
    session.Seconds(1);
  }
  std::vector<double> ms;
  for (auto _ : state) {
    ms.push_back(session.WholeFrameMs());
    state.SetIterationTime(ms.back() / 1e3);
  }
  // Other programs' work shows as outliers: the median and the fastest tell the frame's own cost.
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["fastest_ms"] = ms.front();
}
void BM_CompletionScreenDrawnWhole(benchmark::State& state) { WholeScreen(state, false); }
void BM_ThumbnailMenuDrawnWhole(benchmark::State& state) { WholeScreen(state, true); }
BENCHMARK(BM_CompletionScreenDrawnWhole)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailMenuDrawnWhole)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmer

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return glimmer::overBudget ? 1 : 0;
}
