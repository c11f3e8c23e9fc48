/*
 * Runs a controller's states as a state machine and writes the current clip onto the object.
 * Update works in a fixed order: enter a waiting state, advance the clip and collect passed
 * events, write the pose, tell the listeners, then try transitions. EnterState only queues hook
 * calls, which its callers run through DispatchHooks. Hooks and listeners may call back into the
 * animator, so stateSerial_ grows with each entry and reset, and Update compares it to notice that
 * a listener has ended its step.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace glimmer {

namespace {

// An empty state, or a clip of no length, still takes this long, so normalized times stay finite.
constexpr float kEmptyStateLength = 1.0f;
constexpr float kShortestClip = 1e-4f;
// A frame longer than this many loops of a clip reports each event of the clip only this often.
constexpr int kMostCyclesPerStep = 4;

// Takes events in the half-open range (from, to], so two steps that meet at an event report it
// once: with an event at 0.5, the step 0.4 to 0.5 reports it and 0.5 to 0.6 does not. includeFrom
// closes the range at its start, for a state just entered or a new loop.
void CollectForward(const AnimationClip& clip, float from, float to, bool includeFrom, std::vector<std::string>& out) {
  for (const ClipEvent& e : clip.Events()) {
    if ((e.time > from || (includeFrom && e.time == from)) && e.time <= to) out.push_back(e.name);
  }
}

// Mirror of CollectForward for falling time: `from` is the later end, the range is [to, from), and
// the reverse walk hands out events latest first.
void CollectBackward(const AnimationClip& clip, float from, float to, bool includeFrom, std::vector<std::string>& out) {
  const auto& events = clip.Events();
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if ((it->time < from || (includeFrom && it->time == from)) && it->time >= to) out.push_back(it->name);
  }
}

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  ResetRuntime();
}

// Forgets the current state, a Play that was waiting and hook calls still queued, so leaving a
// state this way runs no exit hooks. Registered hooks and listeners stay. The raised serial tells
// an Update further up the call stack that the state it was advancing is gone.
void Animator::ResetRuntime() {
  values_.clear();
  if (controller_) {
    for (const AnimatorParameter& p : controller_->Parameters()) {
      values_.push_back(ParameterValue{p.id, p.type, p.defaultFloat, p.defaultBool});
    }
  }
  current_ = -1;
  clipTime_ = 0;
  progress_ = 0;
  eventsIncludeStart_ = false;
  needsEntry_ = true;
  pendingState_ = -1;
  pendingTime_ = 0;
  ++stateSerial_;
  hookQueue_.clear();
}

bool Animator::Live() const {
  return IsActiveAndEnabled() && Object().OwnerScene().Started() && !Object().IsBeingDestroyed();
}

// Parameters.

Animator::ParameterValue* Animator::FindValue(int id, AnimatorParameterType type, const char* operation) {
  for (ParameterValue& v : values_) {
    if (v.id != id) continue;
    // A bool setter may also clear or set a trigger, as triggers are bools that transitions reset.
    const bool compatible = v.type == type || (type == AnimatorParameterType::Bool && v.type == AnimatorParameterType::Trigger);
    if (!compatible) {
      Log::Warning("Animator on '", Object().Name(), "': ", operation, " on a parameter of another type");
      return nullptr;
    }
    return &v;
  }
  Log::Warning("Animator on '", Object().Name(), "': ", operation, " on a parameter that does not exist (id ", id, ")");
  return nullptr;
}

const Animator::ParameterValue* Animator::FindValue(int id) const {
  for (const ParameterValue& v : values_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

void Animator::SetTrigger(int id) {
  if (ParameterValue* v = FindValue(id, AnimatorParameterType::Trigger, "SetTrigger")) v->flag = true;
}

void Animator::ResetTrigger(int id) {
  if (ParameterValue* v = FindValue(id, AnimatorParameterType::Trigger, "ResetTrigger")) v->flag = false;
}

void Animator::SetBool(int id, bool value) {
  if (ParameterValue* v = FindValue(id, AnimatorParameterType::Bool, "SetBool")) v->flag = value;
}

bool Animator::GetBool(int id) const {
  const ParameterValue* v = FindValue(id);
  return v && v->type != AnimatorParameterType::Float && v->flag;
}

void Animator::SetFloat(int id, float value) {
  if (ParameterValue* v = FindValue(id, AnimatorParameterType::Float, "SetFloat")) v->number = value;
}

float Animator::GetFloat(int id) const {
  const ParameterValue* v = FindValue(id);
  return v && v->type == AnimatorParameterType::Float ? v->number : 0.0f;
}

bool Animator::HasParameter(std::string_view name) const { return FindValue(StringToHash(name)) != nullptr; }

// States.

float Animator::StateLength(int state) const {
  const AnimatorState& s = controller_->State(state);
  if (!s.clip) return kEmptyStateLength;
  return std::max(s.clip->Length(), kShortestClip);
}

// The factors multiply: 1 * 2 * 0.5 plays at 1, and a negative product plays backwards. A speed
// parameter that is missing or not a float reads 0 and holds the clip still. Update asks anew each
// step, so a changed value counts from the next one.
float Animator::StateSpeed(int state) const {
  const AnimatorState& s = controller_->State(state);
  float v = speed * s.speed;
  if (!s.speedParameter.empty()) v *= GetFloat(s.speedParameter);
  return v;
}

// Makes `state` current and sets its clock, but only queues the hooks, exit before enter. A
// transition from a state to itself queues both as well. Play and TryTransitions turn down
// negative indices before they get here.
void Animator::EnterState(int state, float normalizedTime) {
  if (current_ >= 0) hookQueue_.push_back({controller_->State(current_).name, false});
  current_ = state;
  needsEntry_ = false;
  pendingState_ = -1;
  ++stateSerial_;
  const float length = StateLength(state);
  const AnimatorState& s = controller_->State(state);
  const bool loop = s.clip && s.clip->Loop();
  float start = std::max(normalizedTime, 0.0f);
  // A looping clip of 2 seconds entered at 1.25 starts at 0.25, which is 0.5 seconds in, or 1.5
  // when played backwards; progress_ still keeps the full 1.25. Without looping, 1.25 is cut to 1,
  // the end in the direction of play.
  if (loop) start -= std::floor(start);
  else start = std::min(start, 1.0f);
  clipTime_ = (StateSpeed(state) < 0 ? 1 - start : start) * length;
  progress_ = std::max(normalizedTime, 0.0f);
  // Makes the next AdvanceClip report events lying exactly on the starting point, which the
  // half-open ranges would leave out.
  eventsIncludeStart_ = true;
  hookQueue_.push_back({s.name, true});
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  if (!controller_) {
    Log::Warning("Animator on '", Object().Name(), "' has no controller to play '", stateName, "'");
    return;
  }
  const int state = controller_->StateIndex(stateName);
  if (state < 0) {
    Log::Warning("Animator on '", Object().Name(), "' has no state '", stateName, "'");
    return;
  }
  // Only remembered here: a later Play replaces an earlier one, and Update enters the state once
  // the animator is live.
  if (!Live()) {
    pendingState_ = state;
    pendingTime_ = normalizedTime;
    needsEntry_ = true;
    return;
  }
  EnterState(state, normalizedTime);
  // Written before the hooks run, so if a hook plays another state, that state's pose is the one
  // that remains.
  SamplePose();
  DispatchHooks();
}

std::string Animator::CurrentStateName() const {
  if (!controller_ || controller_->StateCount() == 0) return "";
  if (needsEntry_ || current_ < 0) {
    return controller_->State(pendingState_ >= 0 ? pendingState_ : controller_->DefaultState()).name;
  }
  return controller_->State(current_).name;
}

float Animator::CurrentStateNormalizedTime() const {
  if (needsEntry_ || current_ < 0) return pendingState_ >= 0 ? pendingTime_ : 0.0f;
  return progress_;
}

float Animator::ClipLength(std::string_view clipName) const {
  return controller_ ? controller_->ClipLength(clipName) : 0.0f;
}

std::vector<std::shared_ptr<const AnimationClip>> Animator::Clips() const {
  return controller_ ? controller_->Clips() : std::vector<std::shared_ptr<const AnimationClip>>{};
}

// Hooks and events.

void Animator::OnStateEnter(std::string stateName, std::function<void()> hook) {
  if (hook) hooks_.push_back(Hook{std::move(stateName), true, std::move(hook)});
}

void Animator::OnStateExit(std::string stateName, std::function<void()> hook) {
  if (hook) hooks_.push_back(Hook{std::move(stateName), false, std::move(hook)});
}

void Animator::AddEventListener(std::function<void(const std::string&)> listener) {
  if (listener) eventListeners_.push_back(std::move(listener));
}

void Animator::ClearHooksAndListeners() {
  hooks_.clear();
  eventListeners_.clear();
}

void Animator::DispatchHooks() {
  // A hook may play another state; its calls join the queue and run after the current ones.
  if (dispatching_) return;
  dispatching_ = true;
  while (!hookQueue_.empty()) {
    const HookCall call = hookQueue_.front();
    hookQueue_.pop_front();
    // Hooks registered during this call lie beyond `count` and wait for the next one; the check
    // against the current size covers hooks cleared meanwhile.
    const std::size_t count = hooks_.size();
    for (std::size_t i = 0; i < count && i < hooks_.size(); ++i) {
      if (hooks_[i].onEnter != call.onEnter || hooks_[i].state != call.state) continue;
      const std::function<void()> run = hooks_[i].run;  // the hook may register or clear hooks
      run();
    }
  }
  dispatching_ = false;
}

// Playback.

void Animator::AdvanceClip(float clipDelta, std::vector<std::string>& passedEvents) {
  const AnimatorState& s = controller_->State(current_);
  const float length = StateLength(current_);
  // Grows by the distance played in either direction, and goes on after a clip without a loop has
  // reached its end. An exit time of 1.5 on such a 2 second clip therefore waits one second past
  // the end at speed 1.
  progress_ += std::fabs(clipDelta) / length;
  const AnimationClip* clip = s.clip.get();
  const bool includeStart = eventsIncludeStart_;
  eventsIncludeStart_ = false;
  if (!clip) return;

  const float from = clipTime_;
  if (clipDelta == 0) {
    // Standing still: only a state just entered reports the events at its starting point.
    if (includeStart) CollectForward(*clip, from, from, true, passedEvents);
    return;
  }
  if (!clip->Loop()) {
    clipTime_ = std::clamp(from + clipDelta, 0.0f, length);
    if (clipDelta > 0) CollectForward(*clip, from, clipTime_, includeStart, passedEvents);
    else CollectBackward(*clip, from, clipTime_, includeStart, passedEvents);
    return;
  }

  if (clipDelta > 0) {
    const float to = from + clipDelta;
    if (to < length) {
      CollectForward(*clip, from, to, includeStart, passedEvents);
      clipTime_ = to;
      return;
    }
    CollectForward(*clip, from, length, includeStart, passedEvents);
    // With length 2, from 1.5 and a delta of 5, `to` is 6.5 and `past` 4.5: two whole cycles, and
    // 0.5 left for clipTime_. Events are collected in the order they are passed: the rest of this
    // cycle, the whole ones, then the start of the last.
    const float past = to - length;
    const float wholeCycles = std::floor(past / length);
    // The cap limits only the reported events; clipTime_ and progress_ take the full step.
    for (int cycle = 0; cycle < kMostCyclesPerStep && cycle < wholeCycles; ++cycle) {
      CollectForward(*clip, 0, length, true, passedEvents);
    }
    // The loop point itself belongs to the cycle that ended; only events at 0 open the new one.
    clipTime_ = std::clamp(past - wholeCycles * length, 0.0f, length);
    CollectForward(*clip, 0, clipTime_, true, passedEvents);
  } else {
    const float to = from + clipDelta;
    if (to > 0) {
      CollectBackward(*clip, from, to, includeStart, passedEvents);
      clipTime_ = to;
      return;
    }
    CollectBackward(*clip, from, 0, includeStart, passedEvents);
    // The same in reverse: from 0.5 with a delta of -1 and length 2, `past` is 0.5 and the clip
    // lands at 1.5.
    const float past = -to;
    const float wholeCycles = std::floor(past / length);
    for (int cycle = 0; cycle < kMostCyclesPerStep && cycle < wholeCycles; ++cycle) {
      CollectBackward(*clip, length, 0, true, passedEvents);
    }
    clipTime_ = std::clamp(length - (past - wholeCycles * length), 0.0f, length);
    CollectBackward(*clip, length, clipTime_, true, passedEvents);
  }
}

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
  // Every condition must hold, so a transition without any passes. An unknown parameter or one of
  // the wrong type fails each mode, IfNot included.
  for (const AnimatorCondition& c : transition.Conditions()) {
    const ParameterValue* v = FindValue(c.parameterId);
    if (!v) return false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        if (v->type == AnimatorParameterType::Float || !v->flag) return false;
        break;
      case AnimatorConditionMode::IfNot:
        if (v->type == AnimatorParameterType::Float || v->flag) return false;
        break;
      case AnimatorConditionMode::Greater:
        if (v->type != AnimatorParameterType::Float || !(v->number > c.threshold)) return false;
        break;
      case AnimatorConditionMode::Less:
        if (v->type != AnimatorParameterType::Float || !(v->number < c.threshold)) return false;
        break;
    }
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& transition, float progressBefore) const {
  const float exit = transition.ExitTime();
  const AnimatorState& s = controller_->State(current_);
  const bool loop = s.clip && s.clip->Loop();
  if (!loop || exit > 1) return progress_ >= exit;
  // A looping state offers an exit point below 1 once per cycle: it must be passed in this step.
  const float next = std::floor(progressBefore - exit) + 1 + exit;  // first k + exit above progressBefore
  // With exit 0.75, a step starting at 1.5 has to reach 1.75, while one starting exactly at 1.75
  // has to reach 2.75, so the same point is not offered twice.
  return progress_ >= next;
}

// Resets just the triggers this transition required to be set; triggers used by transitions that
// did not fire stay set for later updates.
void Animator::TakeTransition(const AnimatorTransition& transition) {
  for (const AnimatorCondition& c : transition.Conditions()) {
    if (c.mode != AnimatorConditionMode::If) continue;
    for (ParameterValue& v : values_) {
      if (v.id == c.parameterId && v.type == AnimatorParameterType::Trigger) v.flag = false;
    }
  }
  EnterState(transition.ToState(), transition.Offset());
}

// Takes the first transition that fires, trying the any-state ones before those of the current
// state, each in list order.
bool Animator::TryTransitions(float progressBefore) {
  auto fires = [&](const AnimatorTransition* t) {
    if (t->ToState() < 0) return false;
    if (t->HasExitTime() && !ExitTimeReached(*t, progressBefore)) return false;
    return ConditionsHold(*t);
  };
  for (const AnimatorTransition* t : controller_->AnyStateTransitions()) {
    // Without this, a condition that stays true would enter its own state again on every update.
    if (t->ToState() == current_ && !t->TransitionsToSelf()) continue;
    if (fires(t)) {
      TakeTransition(*t);
      return true;
    }
  }
  for (const AnimatorTransition* t : controller_->TransitionsFrom(current_)) {
    if (fires(t)) {
      TakeTransition(*t);
      return true;
    }
  }
  return false;
}

void Animator::SamplePose() {
  if (current_ < 0 || !controller_) return;
  if (const auto& clip = controller_->State(current_).clip) clip->Sample(Object(), clipTime_);
}

void Animator::Update(double deltaSeconds) {
  if (!controller_ || controller_->StateCount() == 0 || !Live()) return;
  if (!std::isfinite(deltaSeconds) || deltaSeconds < 0) deltaSeconds = 0;
  // Keeps the controller alive even if a listener replaces it mid-step.
  const std::shared_ptr<const AnimatorController> keep = controller_;

  if (needsEntry_ || current_ < 0) {
    EnterState(pendingState_ >= 0 ? pendingState_ : controller_->DefaultState(), pendingState_ >= 0 ? pendingTime_ : 0);
    DispatchHooks();
    if (!Live() || controller_ != keep) return;
    deltaSeconds = 0;  // the state starts in this frame
  }

  // Read after the entry hooks, so a state they played is the one this step advances.
  const std::uint64_t serial = stateSerial_;
  const float progressBefore = progress_;
  const float clipDelta = static_cast<float>(deltaSeconds) * StateSpeed(current_);
  std::vector<std::string> passed;
  // After an entry this runs even with a delta of 0, to report events at the starting point.
  if (clipDelta != 0 || eventsIncludeStart_) AdvanceClip(clipDelta, passed);
  // The pose comes first: a listener that stops the animator at a clip's end leaves the end pose.
  SamplePose();
  for (const std::string& name : passed) {
    for (std::size_t i = 0; i < eventListeners_.size(); ++i) {
      // A copy, since the listener may add or clear listeners and so move or destroy the stored
      // one.
      const auto listener = eventListeners_[i];
      listener(name);
      if (stateSerial_ != serial || !Live()) break;
    }
    if (stateSerial_ != serial || !Live()) break;
  }
  // A listener that played another state or stopped the animator has ended this step.
  if (stateSerial_ != serial || !Live() || controller_ != keep) return;
  if (TryTransitions(progressBefore)) {
    DispatchHooks();
    if (!Live() || controller_ != keep) return;
    // Samples whichever state is current now, as a hook may have played another. Events at the new
    // starting point are left to the next update, through eventsIncludeStart_.
    SamplePose();
  }
}

void Animator::OnDisable() {
  // With keepStateOnDisable the state, clip time and parameters are left alone, so playback can go
  // on from the same point.
  if (!keepStateOnDisable) ResetRuntime();
}

void Animator::OnFrame() { Update(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace glimmer
