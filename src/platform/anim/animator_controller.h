#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_parameter.h"
#include "platform/anim/animator_state.h"
#include "platform/anim/animator_transition.h"

namespace glimmer {

// The data of an animation state machine, built in code and shared by the animators that play
// it. The first state added is the default state unless SetDefaultState picks another.
//
//   auto mask = std::make_shared<AnimatorController>();
//   auto clip = std::make_shared<AnimationClip>("LoadMask", 1.2f);
//   clip->AddCurve("", AnimatedProperty::ColorA, {{0, 0}, {0.4f, 1}, {0.8f, 1}, {1.2f, 0}});
//   clip->AddEvent(0.5f, "CallLoadFromAnim").AddEvent(1.2f, "SelfClose");
//   mask->AddState("Idle");
//   mask->AddState("LoadMask", clip);
class AnimatorController {
 public:
  AnimatorController() = default;
  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;

  // Declaring a parameter again updates its default (a different type is refused with a warning).
  AnimatorController& AddFloat(const std::string& name, float defaultValue = 0);
  AnimatorController& AddBool(const std::string& name, bool defaultValue = false);
  AnimatorController& AddTrigger(const std::string& name);

  // A second state of the same name replaces the clip of the first.
  AnimatorState& AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip = nullptr);
  AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
  AnimatorTransition& AddAnyStateTransition(std::string_view to);
  void SetDefaultState(std::string_view name);

  int StateIndex(std::string_view name) const;  // -1 if absent
  const AnimatorState* FindState(std::string_view name) const;
  const AnimatorState& State(int index) const { return *states_[static_cast<std::size_t>(index)]; }
  int StateCount() const { return static_cast<int>(states_.size()); }
  int DefaultState() const { return states_.empty() ? -1 : defaultState_; }

  const AnimatorParameter* FindParameter(std::string_view name) const;
  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }

  // In evaluation order: transitions from any state first, then per state in the order added.
  const std::vector<const AnimatorTransition*>& AnyStateTransitions() const { return anyTransitions_; }
  const std::vector<const AnimatorTransition*>& TransitionsFrom(int state) const;

  // Every clip used by a state, once each, in the order of the states.
  std::vector<std::shared_ptr<const AnimationClip>> Clips() const;
  // A clip by name; 0 when no state plays it.
  float ClipLength(std::string_view clipName) const;

 private:
  friend class AnimatorTransition;
  // Declares a parameter used by a condition unless it exists already.
  void EnsureParameter(const std::string& name, AnimatorParameterType type);
  AnimatorParameter& DeclareParameter(const std::string& name, AnimatorParameterType type);

  std::deque<std::unique_ptr<AnimatorState>> states_;
  std::deque<std::unique_ptr<AnimatorTransition>> transitions_;
  std::vector<const AnimatorTransition*> anyTransitions_;
  std::vector<std::vector<const AnimatorTransition*>> transitionsByState_;
  std::vector<AnimatorParameter> parameters_;
  int defaultState_ = 0;
};

}  // namespace glimmer
