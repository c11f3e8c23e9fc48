// The profile camera on the test picture: the main thread's cost of each camera frame at
// 640 x 480 and 30 frames a second (the conversion runs on GStreamer's threads), and the time
// from switching on to the first frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/camera/gstreamer_camera.h"

namespace glimmer {
namespace {

using Clock = std::chrono::steady_clock;

void BM_CameraFrameOnTheMainThread(benchmark::State& state) {
  auto capture = MakeGStreamerCapture("", 640, 480);
  if (!capture->Play()) {
    state.SkipWithError("the test picture does not run");
    return;
  }
  double longest = 0;
  for (auto _ : state) {
    // Poll as a frame loop would, and time the update that takes a new frame in.
    double spent = 0;
    const auto giveUp = Clock::now() + std::chrono::seconds(2);
    for (;;) {
      const auto start = Clock::now();
      const bool fresh = capture->Update();
      spent = std::chrono::duration<double>(Clock::now() - start).count();
      if (fresh || Clock::now() > giveUp) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    longest = std::max(longest, spent);
    state.SetIterationTime(spent);
  }
  state.counters["longest_ms"] = longest * 1000;
  state.counters["width"] = capture->Width();
  capture->Stop();
}
BENCHMARK(BM_CameraFrameOnTheMainThread)->UseManualTime()->Iterations(90)->Unit(benchmark::kMicrosecond);

void BM_FirstFrameAfterSwitchingOn(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    auto capture = MakeGStreamerCapture("", 320, 240);
    capture->Play();
    while (!capture->Update() && Clock::now() - start < std::chrono::seconds(5)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (capture->Width() < 100) state.SkipWithError("no frame within 5 s");
    state.PauseTiming();
    capture->Stop();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFrameAfterSwitchingOn)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmer
