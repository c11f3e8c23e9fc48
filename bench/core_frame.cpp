// An idle frame: 500 scene objects with a component each and 50 routines waiting.
#include <benchmark/benchmark.h>

#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace {

using namespace glimmer;

// Gives every object a component whose frame callback does almost nothing, so the timed ticks show
// the scene's own cost of visiting objects and checking waiting routines.
class Idle : public Component {
 protected:
  void OnFrame() override { benchmark::DoNotOptimize(this); }
};

// A billion seconds is over 31 years, so the routine never resumes during a run.
Routine WaitLong() { co_await WaitSeconds(1e9); }

void BM_IdleFrame(benchmark::State& state) {
  Time::Reset();
  Scene scene;
  SceneObject& root = scene.CreateObject("root");
  std::vector<Idle*> components;
  for (int i = 0; i < 500; ++i) {
    SceneObject& object = root.CreateChild("object" + std::to_string(i));
    components.push_back(&object.AddComponent<Idle>());
  }
  scene.Start();
  // Every tenth component, from 0 to 490, gets one routine.
  for (int i = 0; i < 50; ++i) components[i * 10]->StartRoutine(WaitLong());
  scene.Tick(1.0 / 60);
  for (auto _ : state) scene.Tick(1.0 / 60);
  state.counters["routines"] = 50;
  // The 500 children plus the root.
  state.counters["objects"] = 501;
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
