/*
 * Simulates and draws a 2D particle effect. Each frame's time is scaled and cut into short steps;
 * a step ages and moves the living particles, then emits new ones by rate and by bursts, and the
 * survivors are later turned into quads. Two flags drive this: emitting_ says new particles may
 * appear, while playing_ stays set after emission ends until the last particle has died. Calls
 * that include children pass false on to them, so a child does not walk its own subtree again.
 */
#include "platform/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace glimmer {

namespace {

// Integration step: small enough that a falling sparkle looks the same at any frame rate.
constexpr float kMaxStep = 1.0f / 30.0f;
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// 0 degrees points along +x and 90 along +y.
Vector2 Direction(float degrees) { return {std::cos(degrees * kDegrees), std::sin(degrees * kDegrees)}; }

Color Blend(const Color& a, const Color& b, float f) {
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

}  // namespace

// The result can be 0 but never 1; the largest value is 16777215/16777216.
float ParticleSystem::Random01() {
  // 24 random bits: the same numbers from the same seed with every standard library.
  return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
}

std::vector<ParticleSystem*> ParticleSystem::ChildSystems() const {
  std::vector<ParticleSystem*> all;
  Object().GetComponentsInChildren(all);
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  return all;
}

// Resets the clock, delay and random sequence but leaves living particles alone, so a caller
// wanting an empty start must clear them first, as Simulate does. A fixed seed replays the same
// sequence.
void ParticleSystem::Restart() {
  playing_ = true;
  emitting_ = true;
  playTime_ = 0;
  delayLeft_ = std::max(startDelay, 0.0f);
  emitDebt_ = 0;
  if (useAutoRandomSeed) {
    random_.seed(std::random_device{}());
  } else {
    random_.seed(randomSeed);
  }
}

void ParticleSystem::Play(bool withChildren) {
  // Playing a system that is already emitting does not rewind it.
  if (!emitting_) Restart();
  if (withChildren) {
    for (ParticleSystem* child : ChildSystems()) child->Play(false);
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  emitting_ = false;
  // Remaining particles keep the system playing so that they can live out their time; Step clears
  // the flag after the last one.
  playing_ = !particles_.empty();
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
    particles_.clear();
    playing_ = false;
  }
  if (withChildren) {
    for (ParticleSystem* child : ChildSystems()) child->Stop(false, behavior);
  }
}

void ParticleSystem::Clear(bool withChildren) {
  particles_.clear();
  if (!emitting_) playing_ = false;
  if (withChildren) {
    for (ParticleSystem* child : ChildSystems()) child->Clear(false);
  }
}

// Without restart the time is added to the current state, and a stopped system with no particles
// stays as it is. The seconds are multiplied by simulationSpeed, so at speed 2 one second advances
// the effect by two.
void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  if (restart) {
    particles_.clear();
    Restart();
  }
  Advance(seconds);
  if (withChildren) {
    for (ParticleSystem* child : ChildSystems()) child->Simulate(seconds, false, restart);
  }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  // A system waiting out its start delay counts as alive, because it is already emitting.
  if (emitting_ || !particles_.empty()) return true;
  if (!withChildren) return false;
  for (const ParticleSystem* child : ChildSystems()) {
    if (child->IsAlive(false)) return true;
  }
  return false;
}

void ParticleSystem::Emit(int count) { EmitMany(count); }

void ParticleSystem::EmitMany(int count) {
  // Particles beyond maxParticles are dropped, not postponed.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  Vector2 position{0, 0};
  Vector2 heading = Direction(direction);
  switch (shape) {
    case ParticleShape::Point:
      heading = Direction(Random01() * 360.0f);
      break;
    case ParticleShape::Circle: {
      const float angle = Random01() * 360.0f;
      // Square root: an even spread over the disc rather than a crowd at its centre.
      const float distance = emitFromEdge ? radius : radius * std::sqrt(Random01());
      heading = Direction(angle);
      position = heading * distance;
      break;
    }
    case ParticleShape::Cone: {
      // The cone starts from a line at right angles to the direction, reaching radius to either
      // side. coneAngle is the spread to each side: direction 90 and coneAngle 15 give headings
      // from 75 to 105 degrees.
      const Vector2 across = Direction(direction - 90.0f);
      position = across * ((Random01() * 2 - 1) * radius);
      heading = Direction(direction + (Random01() * 2 - 1) * coneAngle);
      break;
    }
  }
  Particle p;
  // The floor keeps the age divided by lifetime in CollectQuads from dividing by zero.
  p.lifetime = std::max(RandomIn(startLifetime), 1e-3f);
  p.velocity = heading * RandomIn(startSpeed);
  p.size = RandomIn(startSize);
  p.rotation = RandomIn(startRotation);
  p.angularVelocity = RandomIn(angularVelocity);
  p.color = Blend(startColorMin, startColorMax, Random01());
  p.position = position;
  if (simulationSpace == ParticleSimulationSpace::World) {
    // Born where the object is now, then left alone by its later movement.
    const Affine2D m = Object().Transform().LocalToWorld();
    p.position = m.Apply(position);
    // Velocity takes only the matrix's linear part, since moving the object must not add speed.
    // Size follows the square root of the area scale: scaling by 2 and 8 makes it 4 times larger.
    p.velocity = {m.a * p.velocity.x + m.c * p.velocity.y, m.b * p.velocity.x + m.d * p.velocity.y};
    p.size *= std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  }
  particles_.push_back(p);
}

void ParticleSystem::EmitBurstsBetween(float from, float to) {
  for (const ParticleBurst& burst : bursts) {
    // The start is included and the end is not, so a burst on the border of two steps fires once.
    if (burst.time >= from && burst.time < to) EmitMany(burst.count);
  }
}

void ParticleSystem::Step(float dt) {
  // Age and move what is there.
  const float keep = std::max(0.0f, 1 - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position = p.position + p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  if (emitting_) {
    if (delayLeft_ > 0) {
      delayLeft_ -= dt;
      if (delayLeft_ > 0) return;
      // The part of the step left after the delay goes to emission: a delay of 0.01 in a step of
      // 0.03 leaves 0.02.
      dt = -delayLeft_;
      delayLeft_ = 0;
    }
    const float cycle = std::max(duration, 1e-3f);
    const float from = playTime_;
    float to = from + dt;
    if (!looping) to = std::min(to, cycle);
    const float emitted = to - from;
    // Fractions carry over between steps. A rate of 10 adds about 0.33 per step of 1/30 second, so
    // roughly every third step emits a particle.
    emitDebt_ += std::max(rateOverTime, 0.0f) * emitted;
    const int count = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(count);
    EmitMany(count);
    if (to < cycle) {
      EmitBurstsBetween(from, to);
      playTime_ = to;
    } else {
      EmitBurstsBetween(from, cycle);
      if (looping) {
        // With duration 1, a step from 0.98 to 1.01 fires the bursts from 0.98 up to 1, then those
        // from 0 up to 0.01, and continues at 0.01.
        playTime_ = std::fmod(to - cycle, cycle);
        EmitBurstsBetween(0, playTime_);
      } else {
        playTime_ = cycle;
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Advance(float seconds) {
  // Particles made by Emit on a stopped system still need ageing, so playing_ alone does not
  // decide.
  if (!playing_ && particles_.empty()) return;
  float left = seconds * simulationSpeed;
  // A minute of simulation is plenty for any effect; it bounds the work of an absurd request.
  if (!std::isfinite(left)) return;
  left = std::min(left, 60.0f);
  while (left > 0) {
    const float dt = std::min(left, kMaxStep);
    Step(dt);
    left -= dt;
  }
}

Vector2 ParticleSystem::WorldPosition(const Particle& particle) const {
  if (simulationSpace == ParticleSimulationSpace::World) return particle.position;
  return Object().Transform().LocalToWorld().Apply(particle.position);
}

void ParticleSystem::CollectQuads(std::vector<DrawQuad>& out) const {
  if (!IsActiveAndEnabled() || particles_.empty()) return;
  // World particles already hold world coordinates, so the object's matrix is applied only to
  // local ones.
  const Affine2D m = simulationSpace == ParticleSimulationSpace::Local ? Object().Transform().LocalToWorld() : Affine2D{};
  for (const Particle& p : particles_) {
    const float life = p.age / p.lifetime;
    float size = p.size;
    if (!sizeOverLifetime.Empty()) size *= sizeOverLifetime.Evaluate(life);
    if (size <= 0) continue;
    Color color = p.color;
    if (!colorOverLifetime.Empty()) color = color * colorOverLifetime.Evaluate(life);
    const float h = size / 2;
    const float cs = std::cos(p.rotation * kDegrees), sn = std::sin(p.rotation * kDegrees);
    const Vector2 offsets[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    DrawQuad quad;
    quad.picture = picture;
    quad.uv = uv;
    quad.color = color;
    quad.additive = additive;
    for (int i = 0; i < 4; ++i) {
      const Vector2 o = offsets[i];
      const Vector2 corner{p.position.x + o.x * cs - o.y * sn, p.position.y + o.x * sn + o.y * cs};
      quad.corners[i] = m.Apply(corner);
    }
    out.push_back(std::move(quad));
  }
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play(false);
}

// Clearing emitting_ here is what lets the Play call in OnEnable start from the beginning again.
void ParticleSystem::OnDisable() { Stop(false, ParticleStopBehavior::StopEmittingAndClear); }

void ParticleSystem::OnFrame() {
  Advance(static_cast<float>(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()));
}

}  // namespace glimmer
