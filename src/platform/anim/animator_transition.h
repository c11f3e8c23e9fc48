#pragma once

#include <string>
#include <vector>

namespace glimmer {

class AnimatorController;

enum class AnimatorConditionMode {
  If,       // a trigger is set, or a bool is true
  IfNot,    // a bool is false
  Greater,  // a float is above the threshold
  Less,     // a float is below the threshold
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  int parameterId = 0;  // AnimatorParameterId(parameter)
  float threshold = 0;
};

// A way out of a state (or out of any state). It fires when all its conditions hold and, if it
// has an exit time, once the state has played that fraction of its clip. Firing consumes the
// triggers it tests. Transitions are instant: there is no crossfade.
//
// Built with chained calls:
//   controller.AddTransition("Idle", "Open").WhenTrigger("Open");
//   controller.AddTransition("Open", "Rest").AfterExitTime(1);
class AnimatorTransition {
 public:
  AnimatorTransition(AnimatorController& owner, int fromState, int toState)
      : owner_(&owner), fromState_(fromState), toState_(toState) {}

  // Each condition declares its parameter in the controller when it is not declared yet.
  AnimatorTransition& WhenTrigger(const std::string& trigger);
  AnimatorTransition& WhenBool(const std::string& name, bool value);
  AnimatorTransition& WhenGreater(const std::string& name, float threshold);
  AnimatorTransition& WhenLess(const std::string& name, float threshold);
  // The state's normalized playing time (1 = one whole clip) at which it may leave.
  AnimatorTransition& AfterExitTime(float normalizedTime = 1);
  // Normalized time at which the destination state starts.
  AnimatorTransition& StartAt(float normalizedOffset);
  // For transitions from any state: may it fire while the destination is already playing?
  AnimatorTransition& CanTransitionToSelf(bool allowed);

  int FromState() const { return fromState_; }  // -1: any state
  int ToState() const { return toState_; }      // -1: a transition to an unknown state, never fires
  const std::vector<AnimatorCondition>& Conditions() const { return conditions_; }
  bool HasExitTime() const { return hasExitTime_; }
  float ExitTime() const { return exitTime_; }
  float Offset() const { return offset_; }
  bool TransitionsToSelf() const { return canTransitionToSelf_; }

 private:
  AnimatorController* owner_;
  int fromState_;
  int toState_;
  std::vector<AnimatorCondition> conditions_;
  bool hasExitTime_ = false;
  float exitTime_ = 1;
  float offset_ = 0;
  bool canTransitionToSelf_ = false;
};

}  // namespace glimmer
