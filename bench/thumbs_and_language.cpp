// Turning a screen of the thumbnail menu (first package and a downloaded one) and changing the
// language, with and without the first drawing of the labels in fonts not opened yet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "common/generated_game.h"
#include "game/game_manager.h"
#include "localization/localization.h"
#include "packages/menu_thumbs.h"
#include "packages/package_manager.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/graphics/picture.h"
#include "platform/sdl/text_label_rasterizer.h"
#include "platform/store/preference_store.h"
#include "platform/text/font_library.h"
#include "platform/text/text_renderer.h"
#include "platform/ui/text_label.h"
#include "scene/game_scene.h"

namespace {

using namespace glimmer;
namespace fs = std::filesystem;

using Game = testing::GeneratedGame;

void NextScreen(benchmark::State& state, int package) {
  Game game(package);
  if (PackageManager::ACTIVE_PACKAGE != package) {
    state.SkipWithError("the package did not activate");
    return;
  }
  const long before = Picture::LiveCount();
  GameManager::currentLevel = 1;
  game.game().ShowMenuThumbs();
  MenuThumbs& menu = *game.game().menuThumbs;
  long mostAlive = 0;
  for (auto _ : state) {
    menu.NextScreen();
    mostAlive = std::max(mostAlive, Picture::LiveCount() - before);
  }
  state.counters["pictures_alive_max"] = static_cast<double>(mostAlive);
  game.game().BackFromMenuThumbs();
  state.counters["pictures_alive_after_close"] = static_cast<double>(Picture::LiveCount() - before);
}

void BM_NextScreenFirstPackage(benchmark::State& state) { NextScreen(state, 0); }
void BM_NextScreenDownloadedPackage(benchmark::State& state) { NextScreen(state, 1); }
BENCHMARK(BM_NextScreenFirstPackage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextScreenDownloadedPackage)->Unit(benchmark::kMillisecond);

// Every language in turn: tables, level texts, fonts, shaping, the stored choice.
void BM_UpdateUILanguageChange(benchmark::State& state) {
  Game game(0);
  Localization& localization = *game.controllers.localization;
  int language = 0;
  for (auto _ : state) {
    language = (language + 1) % 36;
    localization.UpdateUI(language);
  }
}
BENCHMARK(BM_UpdateUILanguageChange)->Unit(benchmark::kMillisecond);

// The same change followed by the first drawing of every localized label, each time with a
// font library that has opened no font yet, as after a start or a switch to a new script.
void BM_UpdateUILanguageChangeWithFontLoading(benchmark::State& state) {
  Game game(0);
  Localization& localization = *game.controllers.localization;
  const std::vector<TextLabel*> labels = localization.RegisteredLabels();
  constexpr float kPixelsPerUnit = 2.25f;  // a 1080-pixel-wide phone
  int language = 0;
  for (auto _ : state) {
    state.PauseTiming();
    language = (language + 1) % 36;
    auto fonts = std::make_unique<FontLibrary>(FontLibrary::Instance().Root());
    auto renderer = std::make_unique<TextRenderer>(*fonts);
    state.ResumeTiming();
    localization.UpdateUI(language);
    for (TextLabel* label : labels) {
      if (label->text.empty()) continue;
      benchmark::DoNotOptimize(renderer->Render(TextLabelRasterizer::RequestFor(*label, kPixelsPerUnit)));
    }
    state.PauseTiming();
    renderer.reset();
    fonts.reset();
    state.ResumeTiming();
  }
  state.counters["labels"] = static_cast<double>(labels.size());
}
BENCHMARK(BM_UpdateUILanguageChangeWithFontLoading)->Unit(benchmark::kMillisecond);

}  // namespace
