#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"

namespace glimmer {

// Plays an animator controller on its object: keeps the parameter values, the current state and
// its time, follows the transitions and writes the current clip's curves every frame. Advanced
// in the frame update by game time (frozen at time scale 0) unless useUnscaledTime is set.
//
// Timing rules:
// - Play() on a live animator switches at once: the old state's exit hooks and the new state's
//   enter hooks run before Play returns, and the pose is written. Play() on a hidden or disabled
//   animator is remembered and happens on its first update after it is shown.
// - An animator that has not entered a state yet enters its default state on its first update.
// - Each update advances the current state and writes its pose, tells the event listeners
//   about the clip events it passed, then takes at most one transition (instant: there are no
//   crossfades, so IsInTransition() is always false) and writes the new state's first pose.
// - Disabling the animator (or hiding its object) resets it: parameters go back to their
//   defaults and the next update enters the default state, unless keepStateOnDisable is set.
class Animator : public Component {
 public:
  // Multiplies the playback speed of every state.
  float speed = 1;
  bool useUnscaledTime = false;
  bool keepStateOnDisable = false;

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

  // Starts over with the new controller's defaults.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

  static int StringToHash(std::string_view name) { return AnimatorParameterId(name); }

  // Unknown parameters (or ones of another type) are warned about and change nothing.
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int id, bool value);
  // Also reads whether a trigger is set.
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int id) const;
  bool HasParameter(std::string_view name) const;

  // Switches to a state by name, at a normalized time of its clip (0 = start, 1 = end; a state
  // played backwards counts from its end). An unknown state is warned about and ignored.
  void Play(std::string_view stateName, float normalizedTime = 0);

  // The state playing, or the one the next update will enter; "" without a controller.
  std::string CurrentStateName() const;
  bool IsInState(std::string_view stateName) const { return CurrentStateName() == stateName; }
  // Fraction of the clip played in the direction of play: grows past 1 while a clip holds its
  // last frame, and counts whole cycles of a looping clip in its integer part.
  float CurrentStateNormalizedTime() const;
  // Seconds into the current state's clip.
  float CurrentClipTime() const { return clipTime_; }
  bool IsInTransition() const { return false; }

  // The controller's clips and their lengths in seconds (0 for an unknown clip).
  float ClipLength(std::string_view clipName) const;
  std::vector<std::shared_ptr<const AnimationClip>> Clips() const;

  // Hooks run each time the state is entered or left, once per entry.
  void OnStateEnter(std::string stateName, std::function<void()> hook);
  void OnStateExit(std::string stateName, std::function<void()> hook);
  // Told the name of each clip event that playback passes.
  void AddEventListener(std::function<void(const std::string&)> listener);
  void ClearHooksAndListeners();

  // One step of `deltaSeconds` of the animator's clock; the frame update calls it.
  void Update(double deltaSeconds);

 protected:
  void OnDisable() override;
  void OnFrame() override;

 private:
  struct ParameterValue {
    int id = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float number = 0;
    bool flag = false;
  };
  struct Hook {
    std::string state;
    bool onEnter = true;
    std::function<void()> run;
  };
  struct HookCall {
    std::string state;
    bool onEnter = true;
  };

  ParameterValue* FindValue(int id, AnimatorParameterType type, const char* operation);
  const ParameterValue* FindValue(int id) const;
  void ResetRuntime();
  bool Live() const;
  float StateLength(int state) const;
  float StateSpeed(int state) const;
  void EnterState(int state, float normalizedTime);
  void AdvanceClip(float clipDelta, std::vector<std::string>& passedEvents);
  bool ConditionsHold(const AnimatorTransition& transition) const;
  bool ExitTimeReached(const AnimatorTransition& transition, float progressBefore) const;
  void TakeTransition(const AnimatorTransition& transition);
  bool TryTransitions(float progressBefore);
  void SamplePose();
  void DispatchHooks();

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<ParameterValue> values_;
  int current_ = -1;
  float clipTime_ = 0;
  float progress_ = 0;
  bool eventsIncludeStart_ = false;
  bool needsEntry_ = true;
  int pendingState_ = -1;
  float pendingTime_ = 0;
  std::uint64_t stateSerial_ = 0;

  std::vector<Hook> hooks_;
  std::vector<std::function<void(const std::string&)>> eventListeners_;
  std::deque<HookCall> hookQueue_;
  bool dispatching_ = false;
};

}  // namespace glimmer
