/*
 * Switches a component on and off and runs its routines. Starting, polling and stopping share one
 * list of slots: stopping only marks a slot, and ReapStoppedRoutines destroys marked ones once
 * pollDepth_ is back to 0. That lets a routine stop itself or others, or start new ones, while the
 * list is being walked.
 */
#include "platform/core/component.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace glimmer {

namespace {
// Starts at 1 because an id of 0 means no routine; the counter is shared by all components.
std::uint64_t nextRoutineId = 1;
}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before the scene has started, or under an inactive object, only the flag is recorded and no
  // callback runs.
  if (!object_ || !object_->OwnerScene().Started() || !object_->ActiveInHierarchy()) return;
  if (enabled) {
    if (!created_) {
      created_ = true;
      OnCreate();
    }
    // Checked again because OnCreate may have disabled the component.
    if (enabled_ && !enabledNotified_) {
      enabledNotified_ = true;
      OnEnable();
    }
  } else if (enabledNotified_) {
    enabledNotified_ = false;
    StopAllRoutines();
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && object_ && object_->ActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!routine.Valid() || routine.Finished()) return {};
  if (!IsActiveAndEnabled() || destroyed_) return {};  // an inactive component runs nothing
  auto slot = std::make_unique<RoutineSlot>();
  slot->id = RoutineId{nextRoutineId++};
  slot->routine = std::move(routine);
  RoutineSlot* raw = slot.get();
  routines_.push_back(std::move(slot));
  const RoutineId id = raw->id;
  // Marks the slot as executing, so a nested poll skips it and no reap destroys its frame.
  raw->running = true;
  ++pollDepth_;
  routine_detail::Begin(raw->routine.Handle());
  --pollDepth_;
  raw->running = false;
  if (raw->routine.Finished()) raw->stopped = true;
  if (pollDepth_ == 0) ReapStoppedRoutines();
  return id;
}

void Component::StopRoutine(RoutineId id) {
  for (auto& slot : routines_) {
    if (slot->id == id) slot->stopped = true;
  }
  if (pollDepth_ == 0) ReapStoppedRoutines();
}

void Component::StopAllRoutines() {
  for (auto& slot : routines_) slot->stopped = true;
  if (pollDepth_ == 0) ReapStoppedRoutines();
}

bool Component::IsRoutineRunning(RoutineId id) const {
  return std::any_of(routines_.begin(), routines_.end(),
                     [&](const auto& slot) { return slot->id == id && !slot->stopped; });
}

std::size_t Component::RunningRoutineCount() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                [](const auto& slot) { return !slot->stopped; }));
}

void Component::PollRoutines(routine_detail::Phase phase, const routine_detail::Clock& clock) {
  if (routines_.empty()) return;
  ++pollDepth_;
  // With 3 slots, one started during the pass sits at index 3 and is not reached.
  const std::size_t count = routines_.size();  // routines started now wait for the next pass
  for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
    RoutineSlot* slot = routines_[i].get();
    if (slot->stopped || slot->running) continue;
    slot->running = true;
    const bool finished = routine_detail::Poll(slot->routine.Handle(), phase, clock);
    slot->running = false;
    if (finished) slot->stopped = true;
  }
  --pollDepth_;
  if (pollDepth_ == 0) ReapStoppedRoutines();
}

void Component::ReapStoppedRoutines() {
  // Destroying a frame runs destructors of its locals, which may stop more routines.
  ++pollDepth_;
  std::vector<std::unique_ptr<RoutineSlot>> dead;
  auto keep = std::stable_partition(routines_.begin(), routines_.end(),
                                    [](const auto& slot) { return !slot->stopped || slot->running; });
  // Dead slots leave routines_ before their frames are destroyed, so destructors that call back in
  // find a consistent list.
  std::move(keep, routines_.end(), std::back_inserter(dead));
  routines_.erase(keep, routines_.end());
  dead.clear();
  --pollDepth_;
}

}  // namespace glimmer
