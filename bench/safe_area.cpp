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

void BM_SafeAreaChangeReLaysEveryPanel(benchmark::State& state) {
  Screen::Apply(*DeviceProfile::Find("notch"));
  testing::GeneratedGame game(0);
  // Every panel shown once, so each one's helper is registered and re-laid.
  SceneObject& canvas = *game.scene->Find("Canvas");
  for (const auto& panel : canvas.Children()) {
    const bool shown = panel->ActiveSelf();
    panel->SetActive(true);
    game.scene->Tick(1.0 / 60);
    panel->SetActive(shown);
  }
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

}  // namespace
