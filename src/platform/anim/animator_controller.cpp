/*
 * Builds the graph of parameters, states and transitions that an animator plays, and answers its
 * lookups. States are named by the caller but linked by index: AddState appends to states_ and
 * transitionsByState_ together, so both share one index. Transitions turn names into indices when
 * they are added, so their states have to exist by then. Each state and transition is allocated on
 * its own, so references handed out and pointers in the lists stay valid while the vectors grow.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>

#include "platform/core/log.h"

namespace glimmer {

namespace {

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

const std::vector<const AnimatorTransition*> kNoTransitions;

}  // namespace

// Returns the parameter of that name, adding it if there is none. An existing one keeps its type
// even after a clash, so AddFloat and AddBool check the type before they write a default.
AnimatorParameter& AnimatorController::DeclareParameter(const std::string& name, AnimatorParameterType type) {
  for (AnimatorParameter& p : parameters_) {
    if (p.name != name) continue;
    if (p.type != type) {
      Log::Warning("Animator parameter '", name, "' is a ", TypeName(p.type), ", not a ", TypeName(type));
    }
    return p;
  }
  parameters_.push_back(AnimatorParameter{name, AnimatorParameterId(name), type, 0, false});
  return parameters_.back();
}

void AnimatorController::EnsureParameter(const std::string& name, AnimatorParameterType type) {
  DeclareParameter(name, type);  // an existing one stays as it is (a type clash is warned about)
}

AnimatorController& AnimatorController::AddFloat(const std::string& name, float defaultValue) {
  AnimatorParameter& p = DeclareParameter(name, AnimatorParameterType::Float);
  if (p.type == AnimatorParameterType::Float) p.defaultFloat = defaultValue;
  return *this;
}

AnimatorController& AnimatorController::AddBool(const std::string& name, bool defaultValue) {
  AnimatorParameter& p = DeclareParameter(name, AnimatorParameterType::Bool);
  if (p.type == AnimatorParameterType::Bool) p.defaultBool = defaultValue;
  return *this;
}

AnimatorController& AnimatorController::AddTrigger(const std::string& name) {
  DeclareParameter(name, AnimatorParameterType::Trigger);
  return *this;
}

// Adding a name twice swaps the clip of the existing state; its index, other settings and
// transitions stay as they were.
AnimatorState& AnimatorController::AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip) {
  const int existing = StateIndex(name);
  if (existing >= 0) {
    AnimatorState& state = *states_[static_cast<std::size_t>(existing)];
    state.clip = std::move(clip);
    return state;
  }
  auto state = std::make_unique<AnimatorState>();
  state->name = name;
  state->clip = std::move(clip);
  states_.push_back(std::move(state));
  transitionsByState_.emplace_back();
  return *states_.back();
}

// Transitions of one state are listed in the order they are added, and the animator takes the
// first that fires, so earlier ones win. An unknown target is logged and stored as -1, which the
// animator skips.
AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
  const int fromIndex = StateIndex(from);
  const int toIndex = StateIndex(to);
  if (fromIndex < 0) Log::Error("Animator transition from unknown state '", from, "'");
  if (toIndex < 0) Log::Error("Animator transition to unknown state '", to, "'");
  transitions_.push_back(std::make_unique<AnimatorTransition>(*this, fromIndex, toIndex));
  AnimatorTransition& transition = *transitions_.back();
  // A transition from an unknown state is kept (the caller holds a reference) but never listed.
  if (fromIndex >= 0) transitionsByState_[static_cast<std::size_t>(fromIndex)].push_back(&transition);
  return transition;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
  const int toIndex = StateIndex(to);
  if (toIndex < 0) Log::Error("Animator transition to unknown state '", to, "'");
  // The -1 means no single source state; the transition is listed in anyTransitions_ instead of
  // under a state.
  transitions_.push_back(std::make_unique<AnimatorTransition>(*this, -1, toIndex));
  anyTransitions_.push_back(transitions_.back().get());
  return *transitions_.back();
}

// The state has to be added first: an unknown name is logged and leaves the default as it was.
void AnimatorController::SetDefaultState(std::string_view name) {
  const int index = StateIndex(name);
  if (index < 0) {
    Log::Error("Animator default state '", name, "' does not exist");
    return;
  }
  defaultState_ = index;
}

int AnimatorController::StateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i]->name == name) return static_cast<int>(i);
  }
  return -1;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  const int index = StateIndex(name);
  return index < 0 ? nullptr : states_[static_cast<std::size_t>(index)].get();
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
  for (const AnimatorParameter& p : parameters_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const std::vector<const AnimatorTransition*>& AnimatorController::TransitionsFrom(int state) const {
  // An index out of range gives the shared empty list, so the caller can loop without a check and
  // the returned reference outlives the call.
  if (state < 0 || state >= static_cast<int>(transitionsByState_.size())) return kNoTransitions;
  return transitionsByState_[static_cast<std::size_t>(state)];
}

// A clip shared by several states is listed once, in the order of the states. Clips are compared
// by pointer, so two different ones with the same name both appear.
std::vector<std::shared_ptr<const AnimationClip>> AnimatorController::Clips() const {
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  for (const auto& state : states_) {
    if (state->clip && std::find(clips.begin(), clips.end(), state->clip) == clips.end()) {
      clips.push_back(state->clip);
    }
  }
  return clips;
}

// If several clips share the name, the one on the earliest state decides.
float AnimatorController::ClipLength(std::string_view clipName) const {
  for (const auto& state : states_) {
    if (state->clip && state->clip->Name() == clipName) return state->clip->Length();
  }
  return 0;
}

}  // namespace glimmer
