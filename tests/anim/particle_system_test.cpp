/*
 * Runs ParticleSystem through emission, ageing, stopping, child systems, seeding, movement and
 * drawing, and checks counts, positions and quads. Some tests let the scene tick it in fixed
 * frames, as in the game; others turn playOnAwake off and step it directly with Emit, Advance or
 * Simulate to control exactly what is born and when. Fixed seeds and ranges narrowed to one value
 * keep the results repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/anim/particle_system.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace glimmer {
namespace {

// Seconds per frame, so 50 frames are one second.
constexpr double kFrame = 0.02;

class ParticleSystemTest : public ::testing::Test {
 protected:
  // The clock and its scale are global; a test that freezes time must not affect the next.
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }

  // A sparkle like the one shown on a found difference: one burst, no steady emission.
  static void MakeSparkle(ParticleSystem& ps, float lifetime) {
    ps.looping = false;
    ps.duration = 0.5f;
    ps.rateOverTime = 0;
    // Twelve particles at time 0. With a steady rate of zero they are the only ones, so the counts
    // in the tests are exact.
    ps.bursts = {{0, 12}};
    ps.startLifetime = lifetime;
    // A pair is a range from which each particle draws its own value; a single number is a fixed
    // one.
    ps.startSpeed = {20, 40};
    ps.shape = ParticleShape::Point;
    ps.useAutoRandomSeed = false;
    ps.randomSeed = 7;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Tick(kFrame);
  }

  Scene scene;
};

TEST_F(ParticleSystemTest, BurstStaysAliveUntilItsParticlesDie) {
  SceneObject& o = scene.CreateObject("sparkle");
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  MakeSparkle(ps, 0.8f);
  scene.Start();
  EXPECT_TRUE(ps.IsAlive()) << "playOnAwake starts it with the scene";
  Frames(1);
  EXPECT_EQ(ps.ParticleCount(), 12u);
  // 31 frames in all: 0.62 s is past the 0.5 s duration but short of the 0.8 s lifetime.
  Frames(30);  // 0.62 s: emission is over, the particles still live
  EXPECT_FALSE(ps.IsEmitting());
  EXPECT_TRUE(ps.IsAlive());
  EXPECT_EQ(ps.ParticleCount(), 12u);
  // 43 frames, 0.86 s, outlast the lifetime, and with the last particle the system itself stops
  // playing.
  Frames(12);  // 0.86 s
  EXPECT_EQ(ps.ParticleCount(), 0u);
  EXPECT_FALSE(ps.IsAlive());
  EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndParticlesLiveOut) {
  SceneObject& o = scene.CreateObject("magic");
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  ps.rateOverTime = 50;
  ps.startLifetime = 0.5f;
  scene.Start();
  Frames(25);  // 0.5 s of steady emission
  // 50 a second for 0.5 s makes about 25; the bound is loose, since only a steady flow matters
  // here.
  EXPECT_GT(ps.ParticleCount(), 15u);
  ps.Stop();
  const std::size_t afterStop = ps.ParticleCount();
  Frames(5);
  EXPECT_TRUE(ps.IsAlive());
  EXPECT_LT(ps.ParticleCount(), afterStop) << "no new particles, the old ones die";
  // 0.6 s after the stop, longer than the 0.5 s lifetime, so even the youngest particle is gone.
  Frames(25);
  EXPECT_FALSE(ps.IsAlive());

  ps.Play();
  Frames(5);
  EXPECT_GT(ps.ParticleCount(), 0u);
  // This variant removes the living particles as well, so the system is dead at once, without
  // another frame.
  ps.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, RateEmitsAboutThatManyPerSecond) {
  SceneObject& o = scene.CreateObject("steady");
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  ps.rateOverTime = 30;
  ps.startLifetime = 5;
  scene.Start();
  Frames(50);  // 1 s
  // A lifetime of 5 s means none has died yet, so the count equals the number emitted; the margin
  // of 1 allows for fractions carried between frames.
  EXPECT_NEAR(static_cast<double>(ps.ParticleCount()), 30, 1);
}

TEST_F(ParticleSystemTest, ChildSystemsKeepTheParentAlive) {
  SceneObject& parent = scene.CreateObject("psDiff");
  ParticleSystem& outer = parent.AddComponent<ParticleSystem>();
  MakeSparkle(outer, 0.2f);
  SceneObject& child = parent.CreateChild("glitter");
  ParticleSystem& inner = child.AddComponent<ParticleSystem>();
  MakeSparkle(inner, 1.5f);
  scene.Start();
  Frames(30);  // 0.6 s: the parent's own particles are gone
  EXPECT_EQ(outer.ParticleCount(), 0u);
  EXPECT_FALSE(outer.IsAlive(false));
  EXPECT_TRUE(outer.IsAlive(true)) << "the child's particles still live";
  // 80 frames, 1.6 s in total, outlast the child's 1.5 s lifetime.
  Frames(50);
  EXPECT_FALSE(outer.IsAlive(true));

  outer.Play(true);
  EXPECT_TRUE(inner.IsEmitting()) << "playing with children plays them too";
  // Clear drops the particles and Stop ends the emission; both reach the child, and the check asks
  // after it too.
  outer.Clear(true);
  outer.Stop(true);
  EXPECT_FALSE(outer.IsAlive(true));
}

TEST_F(ParticleSystemTest, SameSeedGivesSamePositionsAndAnotherSeedDoesNot) {
  // Builds a new system for each run, so no state is shared. Several ranges are left random on
  // purpose: each must draw from the seeded generator for two runs to agree.
  auto run = [&](std::uint32_t seed) {
    SceneObject& o = scene.CreateObject("seeded");
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.shape = ParticleShape::Cone;
    ps.radius = 3;
    ps.startSpeed = {1, 9};
    ps.startLifetime = {2, 3};
    ps.gravity = {0, -4};
    ps.useAutoRandomSeed = false;
    ps.randomSeed = seed;
    // Simulate steps the system by itself; the scene is never started or ticked here.
    ps.Simulate(1.0f);
    std::vector<Vector2> positions;
    for (const auto& p : ps.Particles()) positions.push_back(p.position);
    return positions;
  };
  const auto a = run(42);
  const auto b = run(42);
  const auto c = run(43);
  ASSERT_FALSE(a.empty());
  // Exact equality: the same seed and the same steps must give the same floats, not merely close
  // ones.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, GravityAndSpeedMoveParticles) {
  SceneObject& o = scene.CreateObject("fall");
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.rateOverTime = 0;
  ps.startLifetime = 10;
  ps.startSpeed = 3;
  ps.direction = 0;  // to the right
  // No spread, so the particle moves exactly along the direction: 3 units in 1 s.
  ps.coneAngle = 0;
  ps.gravity = {0, -10};
  scene.Start();
  ps.Emit(1);
  ps.Advance(1.0f);
  ASSERT_EQ(ps.ParticleCount(), 1u);
  // Under gravity alone y would be -10 * 1 * 1 / 2 = -5. A first-order step of h seconds misses
  // that by about 5h, so the tolerance below has room for steps up to 0.04 s.
  const Vector2 p = ps.Particles()[0].position;
  EXPECT_NEAR(p.x, 3, 1e-3);
  // Stepwise integration lands within a step's worth of the exact -g t^2 / 2.
  EXPECT_NEAR(p.y, -5, 0.2);
}

TEST_F(ParticleSystemTest, LocalParticlesRideWithTheObjectWorldParticlesStay) {
  SceneObject& local = scene.CreateObject("local");
  ParticleSystem& a = local.AddComponent<ParticleSystem>();
  SceneObject& world = scene.CreateObject("world");
  ParticleSystem& b = world.AddComponent<ParticleSystem>();
  for (ParticleSystem* ps : {&a, &b}) {
    ps->playOnAwake = false;
    ps->startSpeed = 0;
    ps->startLifetime = 10;
  }
  // The only difference between the two systems; their settings and movements are otherwise the
  // same.
  b.simulationSpace = ParticleSimulationSpace::World;
  local.Transform().localPosition = {100, 50, 0};
  world.Transform().localPosition = {100, 50, 0};
  scene.Start();
  a.Emit(1);
  b.Emit(1);
  local.Transform().localPosition = {200, 50, 0};
  world.Transform().localPosition = {200, 50, 0};
  // The objects moved after the birth and nothing has ticked since: a local particle is placed
  // through the object's present position, a world one keeps its birthplace.
  EXPECT_EQ(a.WorldPosition(a.Particles()[0]), (Vector2{200, 50}));
  EXPECT_EQ(b.WorldPosition(b.Particles()[0]), (Vector2{100, 50}));
}

TEST_F(ParticleSystemTest, QuadsAreSizedColouredAndPlacedInWorldUnits) {
  SceneObject& parent = scene.CreateObject("panel");
  parent.Transform().localScale = {2, 2, 1};
  SceneObject& o = parent.CreateChild("fx");
  o.Transform().localPosition = {10, 0, 0};
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.startSpeed = 0;
  ps.startSize = 4;
  ps.startLifetime = 1;
  // Equal ends leave no random choice of colour.
  ps.startColorMin = ps.startColorMax = Color{1, 0.5f, 0, 1};
  ps.colorOverLifetime = ColorGradient::Between(Color::White(), Color{1, 1, 1, 0});
  ps.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0.5f);
  ps.additive = true;
  scene.Start();
  ps.Emit(1);
  // Half of the 1 s lifetime, so the gradient and the size curve are both read at 0.5.
  ps.Advance(0.5f);
  std::vector<DrawQuad> quads;
  ps.CollectQuads(quads);
  ASSERT_EQ(quads.size(), 1u);
  const DrawQuad& q = quads[0];
  // Half-way: size 4 * 0.75 = 3 local units, doubled by the parent's scale; centred at x = 20.
  EXPECT_NEAR(q.corners[0].x, 17, 1e-3);
  EXPECT_NEAR(q.corners[0].y, -3, 1e-3);
  EXPECT_NEAR(q.corners[2].x, 23, 1e-3);
  EXPECT_NEAR(q.corners[2].y, 3, 1e-3);
  // The start colour is multiplied by the gradient: alpha 1 * 0.5 and green 0.5 * 1.
  EXPECT_NEAR(q.color.a, 0.5f, 1e-3);
  EXPECT_FLOAT_EQ(q.color.g, 0.5f);
  EXPECT_TRUE(q.additive);
}

TEST_F(ParticleSystemTest, HidingTheObjectClearsTheEffectAndTimeScaleZeroFreezesIt) {
  SceneObject& o = scene.CreateObject("magicEffectDiff");
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  ps.rateOverTime = 20;
  ps.startLifetime = 0.3f;
  scene.Start();
  // 0.2 s is shorter than the 0.3 s lifetime, so the first particle is still there when its age is
  // read.
  Frames(10);
  ASSERT_GT(ps.ParticleCount(), 0u);
  Time::setTimeScale(0);
  const float age = ps.Particles()[0].age;
  Frames(20);
  EXPECT_FLOAT_EQ(ps.Particles()[0].age, age);
  // Time runs again before the object is hidden, so the clearing below is due to the hiding and
  // not to the freeze.
  Time::setTimeScale(1);
  o.SetActive(false);
  EXPECT_FALSE(ps.IsAlive());
  std::vector<DrawQuad> quads;
  ps.CollectQuads(quads);
  EXPECT_TRUE(quads.empty());
}

TEST_F(ParticleSystemTest, LoopingBurstsRepeatEachCycleAndMaxParticlesCaps) {
  SceneObject& o = scene.CreateObject("fireworks");
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.rateOverTime = 0;
  ps.duration = 0.25f;
  ps.bursts = {{0, 10}};
  ps.startLifetime = 10;
  // Room for three full bursts and half of a fourth; the 10 s lifetime keeps deaths out of the
  // count.
  ps.maxParticles = 35;
  scene.Start();
  ps.Simulate(0.6f);  // cycles start at 0, 0.25 and 0.5
  EXPECT_EQ(ps.ParticleCount(), 30u);
  // The last argument continues from 0.6 s instead of restarting. The run to 0.9 s passes one more
  // burst, of which only 5 particles fit: 30 + 5 = 35.
  ps.Simulate(0.3f, true, false);  // on: the burst at 0.75 is capped
  EXPECT_EQ(ps.ParticleCount(), 35u);
}

// Infinite, NaN and huge steps must neither hang the system nor exceed maxParticles.
TEST_F(ParticleSystemTest, AbsurdStepsStayBounded) {
  SceneObject& o = scene.CreateObject("fx");
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  ps.rateOverTime = 100;
  ps.startLifetime = 1;
  ps.maxParticles = 50;
  scene.Start();
  ps.Advance(std::numeric_limits<float>::infinity());
  ps.Advance(std::nanf(""));
  ps.Advance(1e9f);  // capped: it returns promptly
  EXPECT_LE(ps.ParticleCount(), 50u);
  // The system still counts as alive, so the bad steps have not ended or spoiled it.
  EXPECT_TRUE(ps.IsAlive());
}

}  // namespace
}  // namespace glimmer
