#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/anim/animation_curve.h"
#include "platform/anim/color_gradient.h"
#include "platform/core/math_types.h"
#include "platform/graphics/picture.h"
#include "platform/ui/quad_source.h"

namespace glimmer {

enum class ParticleShape {
  Point,   // from the centre, in every direction
  Circle,  // from inside a disc (or its rim), outwards from the centre
  Cone,    // from a segment across `direction`, within `coneAngle` of it
};

enum class ParticleSimulationSpace {
  Local,  // particles ride along with the object (and its rotation and scale)
  World,  // particles stay where they were born when the object moves
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct FloatRange {
  float min = 0;
  float max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float value) : min(value), max(value) {}  // a fixed value
  constexpr FloatRange(float low, float high) : min(low), max(high) {}
};

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 0;
};

// A particle effect: emits textured quads that move, fade and shrink, and reports whether it is
// still alive so that a caller can wait for a sparkle to finish. Units are the local units of
// its object (Local space) or world units (World space); the quads it produces are in world units.
// Advanced in the frame update by game time unless useUnscaledTime is set. With
// useAutoRandomSeed off, every Play from a stopped state replays the same particles.
class ParticleSystem : public QuadSource {
 public:
  struct Particle {
    Vector2 position;  // local or world, after simulationSpace
    Vector2 velocity;  // units per second
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0;         // degrees
    float angularVelocity = 0;  // degrees per second
    Color color = Color::White();
  };

  // Main.
  float duration = 1;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0;
  FloatRange startLifetime{1};
  FloatRange startSpeed{5};
  FloatRange startSize{1};
  FloatRange startRotation{0};
  FloatRange angularVelocity{0};
  Color startColorMin = Color::White();  // each particle gets a random blend of the two
  Color startColorMax = Color::White();
  Vector2 gravity{0, 0};  // units per second squared
  float drag = 0;         // fraction of speed lost per second
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  float simulationSpeed = 1;
  bool useUnscaledTime = false;
  int maxParticles = 1000;

  // Emission.
  float rateOverTime = 10;  // particles per second
  std::vector<ParticleBurst> bursts;

  // Shape.
  ParticleShape shape = ParticleShape::Cone;
  float radius = 0;         // disc radius, or half the width of the cone's base
  float coneAngle = 25;     // degrees either side of the direction
  float direction = 90;     // degrees, 90 = up
  bool emitFromEdge = false;  // circles: from the rim only

  // Over the lifetime (0 at birth, 1 at death).
  ColorGradient colorOverLifetime;  // multiplies the start colour; empty: unchanged
  AnimationCurve sizeOverLifetime;  // multiplies the start size; empty: unchanged

  // Look.
  std::shared_ptr<Picture> picture;  // none: flat-coloured squares
  Rect uv{0, 0, 1, 1};
  bool additive = false;

  // Randomness.
  bool useAutoRandomSeed = true;
  std::uint32_t randomSeed = 0;

  // Starts emitting; a system already playing goes on unchanged.
  void Play(bool withChildren = true);
  // Stops emitting; the particles live out their lives unless asked to be cleared.
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Removes every particle at once.
  void Clear(bool withChildren = true);
  // Fast-forwards by `seconds` in fixed steps, starting over first when `restart` is set.
  void Simulate(float seconds, bool withChildren = true, bool restart = true);
  // Emits this many particles now, playing or not.
  void Emit(int count);

  // Emitting, or any particle alive, here or (withChildren) in a particle system below.
  bool IsAlive(bool withChildren = true) const;
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  std::size_t ParticleCount() const { return particles_.size(); }
  const std::vector<Particle>& Particles() const { return particles_; }
  Vector2 WorldPosition(const Particle& particle) const;
  // Seconds into the current emission cycle.
  float PlaybackTime() const { return playTime_; }

  // Advances the simulation by `seconds` of its clock (before simulationSpeed); the frame update calls it.
  void Advance(float seconds);

  void CollectQuads(std::vector<DrawQuad>& out) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void Restart();
  void Step(float dt);
  void EmitOne();
  void EmitMany(int count);
  void EmitBurstsBetween(float from, float to);
  float Random01();
  float RandomIn(FloatRange range) { return range.min + (range.max - range.min) * Random01(); }
  std::vector<ParticleSystem*> ChildSystems() const;

  std::vector<Particle> particles_;
  std::mt19937 random_;
  bool playing_ = false;
  bool emitting_ = false;
  float playTime_ = 0;
  float delayLeft_ = 0;
  float emitDebt_ = 0;
};

}  // namespace glimmer
