// Opening the book panel at the current level's spread (its level window drawn), moving the
// level window by one spread, and the pictures alive across open and close cycles.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "book/book_position.h"
#include "book/fill_book_page.h"
#include "book/panel_settings_controller.h"
#include "common/generated_game.h"
#include "game/game_manager.h"
#include "packages/package_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/worker_pool.h"
#include "platform/graphics/picture.h"
#include "scene/book_art.h"

namespace {

using namespace glimmer;
using Game = testing::GeneratedGame;

PanelSettingsController* BookPanel(Game& game) {
  return game.game().panelSettings ? game.game().panelSettings->GetComponent<PanelSettingsController>() : nullptr;
}

// A returning reader: the book was left among the levels earlier in the run, so showing the
// panel turns to the current level's spread and draws its window.
void ShowAtLevel(benchmark::State& state, int package) {
  Game game(package);
  PanelSettingsController* panel = BookPanel(game);
  if (!panel || PackageManager::ACTIVE_PACKAGE != package) {
    state.SkipWithError("no book panel, or the package did not activate");
    return;
  }
  BookPosition::RUNNED_ONCE = true;
  GameManager::currentLevel = 57;
  const long before = Picture::LiveCount();
  long mostAlive = 0;
  int mostPages = 0;
  for (auto _ : state) {
    panel->bookLeftInLevels = true;
    game.game().panelSettings->SetActive(true);
    mostPages = std::max(mostPages, panel->levelFiller->LevelPagePicturesAlive());
    mostAlive = std::max(mostAlive, Picture::LiveCount() - before);
    game.game().panelSettings->SetActive(false);
  }
  state.counters["level_pages_alive_max"] = mostPages;
  state.counters["pictures_alive_max"] = static_cast<double>(mostAlive);
  state.counters["level_pages_after_close"] = panel->levelFiller->LevelPagePicturesAlive();
  state.counters["pictures_alive_after_close"] = static_cast<double>(Picture::LiveCount() - before);
}
void BM_OpenBookAtLevelFirstPackage(benchmark::State& state) { ShowAtLevel(state, 0); }

// From the main menu after the player looked at it for a moment: the pictures were decoded ahead
// on the worker pool (untimed), and showing the book only takes them.
void BM_OpenBookFromIdleMenu(benchmark::State& state) {
  Game game(0);
  PanelSettingsController* panel = BookPanel(game);
  BookArt* art = game.game().panelSettings ? game.game().panelSettings->GetComponent<BookArt>() : nullptr;
  if (!panel || !art) {
    state.SkipWithError("no book panel");
    return;
  }
  BookPosition::RUNNED_ONCE = true;
  GameManager::currentLevel = 57;
  for (auto _ : state) {
    state.PauseTiming();
    art->DecodeAhead();
    WorkerPool::Shared().WaitIdle();
    panel->bookLeftInLevels = true;
    state.ResumeTiming();
    game.game().panelSettings->SetActive(true);
    state.PauseTiming();
    game.game().panelSettings->SetActive(false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenBookFromIdleMenu)->Unit(benchmark::kMillisecond);
void BM_OpenBookAtLevelDownloadedPackage(benchmark::State& state) { ShowAtLevel(state, 1); }
BENCHMARK(BM_OpenBookAtLevelFirstPackage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBookAtLevelDownloadedPackage)->Unit(benchmark::kMillisecond);

// One spread forward, one back: the window redraws its six pages each time.
void MoveWindow(benchmark::State& state, int package) {
  Game game(package);
  PanelSettingsController* panel = BookPanel(game);
  if (!panel || PackageManager::ACTIVE_PACKAGE != package) {
    state.SkipWithError("no book panel, or the package did not activate");
    return;
  }
  game.game().panelSettings->SetActive(true);
  int lv = 56;
  for (auto _ : state) {
    lv = lv == 56 ? 58 : 56;
    panel->levelFiller->SetLevelsInBook(lv);
  }
  game.game().panelSettings->SetActive(false);
}
void BM_MoveLevelWindowFirstPackage(benchmark::State& state) { MoveWindow(state, 0); }
void BM_MoveLevelWindowDownloadedPackage(benchmark::State& state) { MoveWindow(state, 1); }
BENCHMARK(BM_MoveLevelWindowFirstPackage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveLevelWindowDownloadedPackage)->Unit(benchmark::kMillisecond);

// 200 open and close cycles at a level spread, each drawing a window; what stays alive after.
void BM_TwoHundredOpenCloseCycles(benchmark::State& state) {
  Game game(0);
  PanelSettingsController* panel = BookPanel(game);
  if (!panel) {
    state.SkipWithError("no book panel");
    return;
  }
  BookPosition::RUNNED_ONCE = true;
  const long before = Picture::LiveCount();
  for (auto _ : state) {
    for (int cycle = 0; cycle < 200; ++cycle) {
      GameManager::currentLevel = 4 + cycle % 190;
      panel->bookLeftInLevels = true;
      game.game().panelSettings->SetActive(true);
      game.scene->Tick(1.0 / 60);
      game.game().panelSettings->SetActive(false);
    }
  }
  state.counters["pictures_grown"] = static_cast<double>(Picture::LiveCount() - before);
}
BENCHMARK(BM_TwoHundredOpenCloseCycles)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
