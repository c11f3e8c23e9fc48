#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/routine.h"

namespace glimmer {

class SceneObject;
class Scene;

// Identifies one started routine, so it can be stopped alone.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

// Behaviour attached to a scene object. The scene calls, in this order over a component's life:
// OnCreate once (when its object is first active in the hierarchy), OnEnable / OnDisable each
// time it becomes active-and-enabled or stops being so, OnFirstFrame once before its first
// OnFrame, OnFrame once per frame while active and enabled, OnAppPause on pause and resume, and
// OnDestroy when its object is destroyed (only if OnCreate ran).
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  SceneObject& Object() const { return *object_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Runs the routine at once until its first wait, then once per frame as its waits allow.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineId id) const;
  std::size_t RunningRoutineCount() const;

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Scene;

  struct RoutineSlot {
    RoutineId id;
    Routine routine;
    bool stopped = false;
    bool running = false;
  };

  void PollRoutines(routine_detail::Phase phase, const routine_detail::Clock& clock);
  void ReapStoppedRoutines();

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // OnEnable was called and OnDisable not yet
  bool destroyed_ = false;
  int pollDepth_ = 0;
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
};

}  // namespace glimmer
