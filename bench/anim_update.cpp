// Cost of one frame of the animation systems: animator state machines writing their curves,
// particle effects simulating and producing quads, and the skeletal character posing and
// producing its quads.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/particle_system.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"

namespace glimmer {
namespace {

// Each benchmark builds and starts its scene outside the timed loop, then times Scene::Tick with a
// fixed step, so the simulated motion does not depend on the machine's speed. The animator case
// times the tick alone; the particle and skeleton cases also collect quads into one vector that is
// cleared and refilled each frame. Time is shared by the whole process, so each benchmark resets
// it before building anything.
constexpr double kFrame = 1.0 / 60;

// Animators like the menu's slot highlights: a looping clip on the object and two children.
void BM_AnimatorFrame(benchmark::State& state) {
  Time::Reset();
  const int count = static_cast<int>(state.range(0));
  auto clip = std::make_shared<AnimationClip>("Highlight", 1.0f, true);
  // Each path must match the children created below: overlay is a child of the slot and shine a
  // child of overlay.
  clip->AddCurve("", AnimatedProperty::LocalScaleX, {{0, 1, Interpolation::EaseInOut}, {0.5f, 1.1f}, {1, 1}})
      .AddCurve("", AnimatedProperty::LocalScaleY, {{0, 1, Interpolation::EaseInOut}, {0.5f, 1.1f}, {1, 1}})
      .AddCurve("overlay", AnimatedProperty::ColorA, {{0, 0}, {0.5f, 0.6f}, {1, 0}})
      .AddCurve("overlay/shine", AnimatedProperty::LocalPositionX, {{0, -80}, {1, 80}})
      .AddCurve("overlay/shine", AnimatedProperty::RotationZ, {{0, 0}, {1, 30}})
      .AddEvent(0.5f, "peak");
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Idle");
  // The speed is looked up by parameter name, so the float added on the next line must be spelled
  // the same; its value 1 is normal speed.
  controller->AddState("Highlight", clip).SpeedParameter("AnimationSpeed");
  controller->AddFloat("AnimationSpeed", 1);
  controller->AddTransition("Idle", "Highlight").WhenTrigger("Go");
  Scene scene;
  std::vector<Animator*> animators;
  for (int i = 0; i < count; ++i) {
    SceneObject& slot = scene.CreateObject("slot" + std::to_string(i));
    SceneObject& overlay = slot.CreateChild("overlay");
    overlay.AddComponent<Image>();
    overlay.CreateChild("shine");
    animators.push_back(&slot.AddComponent<Animator>(controller));
  }
  scene.Start();
  // One frame passes in Idle before the trigger is set, which leaves the switch to Highlight to
  // the timed loop.
  scene.Tick(kFrame);
  for (Animator* a : animators) a->SetTrigger("Go");
  for (auto _ : state) scene.Tick(kFrame);
  // One item is one animator for one frame: 600 iterations with 100 animators count as 60000.
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["animators"] = count;
}
BENCHMARK(BM_AnimatorFrame)->Arg(8)->Arg(100);

// A steady effect at its cap of live particles: simulate one frame and collect its quads.
void BM_ParticleFrame(benchmark::State& state) {
  Time::Reset();
  const int particles = static_cast<int>(state.range(0));
  Scene scene;
  SceneObject& object = scene.CreateObject("fireworks");
  ParticleSystem& ps = object.AddComponent<ParticleSystem>();
  ps.maxParticles = particles;
  ps.startLifetime = 2;
  // With a 2 s lifetime this rate asks for twice the cap: 200 per second would give 400 live
  // particles, so maxParticles is what limits the count.
  ps.rateOverTime = static_cast<float>(particles);  // keeps the system full
  ps.startSpeed = {20, 60};
  ps.gravity = {0, -30};
  ps.shape = ParticleShape::Circle;
  ps.radius = 10;
  ps.colorOverLifetime = ColorGradient::Between(Color::White(), Color{1, 0.8f, 0.2f, 0});
  ps.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0.2f);
  ps.useAutoRandomSeed = false;
  scene.Start();
  // Three seconds is longer than one lifetime, so the first particles have already died and been
  // replaced when timing starts.
  ps.Simulate(3.0f);
  std::vector<DrawQuad> quads;
  for (auto _ : state) {
    scene.Tick(kFrame);
    quads.clear();
    ps.CollectQuads(quads);
    benchmark::DoNotOptimize(quads.data());
  }
  // The count after the last frame stands for all frames, which holds only while the effect stays
  // at its cap.
  state.SetItemsProcessed(state.iterations() * static_cast<long>(ps.ParticleCount()));
  state.counters["particles"] = static_cast<double>(ps.ParticleCount());
}
BENCHMARK(BM_ParticleFrame)->Arg(200)->Arg(1000);

// A character of 18 parts with two tracks (body and blinking): update and collect its quads.
void BM_SkeletonFrame(benchmark::State& state) {
  Time::Reset();
  std::string rig = R"({"parts": [{"name": "p0", "image": "part", "pivot": [5, 5], "position": [0, 0]})";
  for (int i = 1; i < 18; ++i) {
    // Integer division makes a tree with up to three children per part: p1 and p2 hang on p0, p3
    // to p5 on p1, and p17 on p5. The parent's index is always below i, so a parent is listed
    // before its children.
    rig += R"(, {"name": "p)" + std::to_string(i) + R"(", "image": "part", "parent": "p)" + std::to_string(i / 3) +
           R"(", "pivot": [5, 5], "position": [12, 4], "drawOrder": )" + std::to_string(i) + "}";
  }
  rig += "]}";
  std::string bones;
  for (int i = 0; i < 18; ++i) {
    if (i) bones += ", ";
    bones += R"("p)" + std::to_string(i) +
             R"(": {"rotate": [{"time": 0, "angle": 0, "curve": "ease"}, {"time": 1, "angle": 20}, {"time": 2, "angle": 0}],
                  "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 1.05, "y": 0.95}, {"time": 2, "x": 1, "y": 1}]})";
  }
  // Blink shows p17 from 2.8 s to the end of its 3 s loop, about 12 frames at 60 a second. Idle
  // loops every 2 s, so the two tracks line up again every 6 s.
  const std::string animations = R"({"slots": [{"name": "eyes", "attachments": ["p16", "p17"], "default": "p16"}],
    "animations": {"Idle": {"duration": 2, "bones": {)" + bones + R"(}},
                   "Blink": {"duration": 3, "slots": {"eyes": [{"time": 0, "attachment": "p16"},
                                                               {"time": 2.8, "attachment": "p17"}]}}}})";
  // The resolver ignores the image name and gives every part this one picture, so no art files are
  // needed; the pivot 5, 5 is its centre.
  auto picture = std::make_shared<Picture>(10, 10);
  std::string error;
  auto data = SkeletonData::Parse(rig, animations, [&](const std::string&) { return picture; }, &error);
  if (!data) {
    state.SkipWithError(error.c_str());
    return;
  }
  Scene scene;
  SkeletonAnimation& character = scene.CreateObject("girl").AddComponent<SkeletonAnimation>();
  character.SetSkeletonData(data);
  character.SetAnimation(0, "Idle", true);
  character.SetAnimation(1, "Blink", true);
  scene.Start();
  std::vector<DrawQuad> quads;
  for (auto _ : state) {
    scene.Tick(kFrame);
    quads.clear();
    character.CollectQuads(quads);
    benchmark::DoNotOptimize(quads.data());
  }
  // The vector still holds the last frame's quads, so this is a count per frame and not a total.
  state.counters["quads"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_SkeletonFrame);

}  // namespace
}  // namespace glimmer
