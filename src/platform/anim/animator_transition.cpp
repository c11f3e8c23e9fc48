/*
 * These builder calls fill in one transition: a When call first has the owning controller declare
 * the parameter with the matching type, then appends a condition, while the others set the timing.
 * Conditions add up over repeated calls, but a repeated timing call overwrites the earlier value.
 * The controller is held by plain pointer, so it must still exist while conditions are added.
 */
#include "platform/anim/animator_transition.h"

#include <algorithm>

#include "platform/anim/animator_controller.h"

namespace glimmer {

AnimatorTransition& AnimatorTransition::WhenTrigger(const std::string& trigger) {
  owner_->EnsureParameter(trigger, AnimatorParameterType::Trigger);
  conditions_.push_back({AnimatorConditionMode::If, trigger, AnimatorParameterId(trigger), 0});
  return *this;
}

AnimatorTransition& AnimatorTransition::WhenBool(const std::string& name, bool value) {
  owner_->EnsureParameter(name, AnimatorParameterType::Bool);
  // The wanted value is folded into the mode, so the threshold is unused and stays 0.
  conditions_.push_back({value ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot, name, AnimatorParameterId(name), 0});
  return *this;
}

AnimatorTransition& AnimatorTransition::WhenGreater(const std::string& name, float threshold) {
  owner_->EnsureParameter(name, AnimatorParameterType::Float);
  conditions_.push_back({AnimatorConditionMode::Greater, name, AnimatorParameterId(name), threshold});
  return *this;
}

AnimatorTransition& AnimatorTransition::WhenLess(const std::string& name, float threshold) {
  owner_->EnsureParameter(name, AnimatorParameterType::Float);
  conditions_.push_back({AnimatorConditionMode::Less, name, AnimatorParameterId(name), threshold});
  return *this;
}

AnimatorTransition& AnimatorTransition::AfterExitTime(float normalizedTime) {
  hasExitTime_ = true;
  // Negative times become 0, but there is no upper limit: 2.5 asks for two and a half clips.
  exitTime_ = normalizedTime < 0 ? 0 : normalizedTime;
  return *this;
}

AnimatorTransition& AnimatorTransition::StartAt(float normalizedOffset) {
  offset_ = std::clamp(normalizedOffset, 0.0f, 1.0f);
  return *this;
}

AnimatorTransition& AnimatorTransition::CanTransitionToSelf(bool allowed) {
  canTransitionToSelf_ = allowed;
  return *this;
}

}  // namespace glimmer
