// A change of the screen's safe area (the notch moves, a gesture bar comes and goes) re-lays
// every panel of the real scene: each "SafeArea" child refitted and what is anchored in it placed
// again. The frame that notices the change carries the whole cost.
#include <benchmark/benchmark.h>

#include "common/generated_game.h"
#include "platform/device/device_profile.h"
#include "platform/device/screen.h"
#include "presentation/notched_devices_support.h"

namespace {

using namespace glimmer;

// Every panel shown once, so each one's helper is registered and re-laid.
void ShowEveryPanelOnce(testing::GeneratedGame& game) {
  SceneObject& canvas = *game.scene->Find("Canvas");
  for (const auto& panel : canvas.Children()) {
    const bool shown = panel->ActiveSelf();
    panel->SetActive(true);
    game.scene->Tick(1.0 / 60);
    panel->SetActive(shown);
  }
}

void BM_SafeAreaChangeReLaysEveryPanel(benchmark::State& state) {
  Screen::Apply(*DeviceProfile::Find("notch"));
  testing::GeneratedGame game(0);
  ShowEveryPanelOnce(game);
  const Rect tall{0, 60, 1080, 2200};
  const Rect shorter{0, 120, 1080, 2100};
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    Screen::SetSize(1080, 2340, flip ? shorter : tall);
    NotchedDevicesSupport::WatchScreen();
  }
  state.counters["helpers"] = static_cast<double>(NotchedDevicesSupport::helpers.size());
  Screen::Reset();
}
BENCHMARK(BM_SafeAreaChangeReLaysEveryPanel)->Unit(benchmark::kMillisecond);

// A switch of device while a level is shown (the notched phone becomes the tablet and back): the
// canvases refitted, every panel's safe area re-applied, the level screen's pictures, cameras, bars,
// tap targets and markers placed anew. The renderer's new target is not part of it.
void BM_DeviceSwitchReLaysEveryPanelAndTheLevel(benchmark::State& state) {
  const DeviceProfile notch = *DeviceProfile::Find("notch");
  const DeviceProfile tablet = *DeviceProfile::Find("tablet");
  Screen::Apply(notch);
  testing::GeneratedGame game(0);
  ShowEveryPanelOnce(game);
  game.game().NextLevel();
  for (int i = 0; i < 60; ++i) game.scene->Tick(1.0 / 60);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    Screen::Apply(flip ? tablet : notch);
    NotchedDevicesSupport::WatchScreen();
  }
  state.counters["helpers"] = static_cast<double>(NotchedDevicesSupport::helpers.size());
  Screen::Reset();
}
BENCHMARK(BM_DeviceSwitchReLaysEveryPanelAndTheLevel)->Unit(benchmark::kMillisecond);

}  // namespace
