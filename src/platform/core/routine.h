#pragma once

// Routines: C++20 coroutines owned by a component and resumed by the frame loop on the main
// thread. A routine suspends on one of the waits below; stopping it destroys its frame without
// resuming it, so code after the pending wait never runs.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

#include "platform/core/async_operation.h"

namespace glimmer {

class Routine;

namespace routine_detail {

struct NextFrameWait { std::uint64_t requestedOnFrame = 0; };
struct EndOfFrameWait {};
struct GameTimeWait { double until = 0; };
struct RealTimeWait { double until = 0; };
struct ConditionWait { std::function<bool()> condition; };
struct OperationWait { std::shared_ptr<const AsyncOperation> operation; const AsyncOperation* raw = nullptr; };
struct ChildWait { std::coroutine_handle<> child; };

using Wait = std::variant<std::monostate, NextFrameWait, EndOfFrameWait, GameTimeWait, RealTimeWait,
                          ConditionWait, OperationWait, ChildWait>;

struct Promise {
  Wait wait;
  bool finished = false;

  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept {
    finished = true;
    return {};
  }
  void return_void() {}
  void unhandled_exception();
};

using Handle = std::coroutine_handle<Promise>;

// Phases of a frame in which waits can be satisfied.
enum class Phase { Update, EndOfFrame };

struct Clock {
  std::uint64_t frame = 0;
  double gameTime = 0;
  double realTime = 0;
};

// Resumes the innermost routine whose wait is satisfied. Returns true when `handle` has finished.
bool Poll(Handle handle, Phase phase, const Clock& clock);

// Runs a routine until its first wait.
void Begin(Handle handle);

}  // namespace routine_detail

// The return type of every routine: `Routine Blink() { co_await NextFrame(); }`.
class Routine {
 public:
  using promise_type = routine_detail::Promise;

  Routine() = default;
  explicit Routine(routine_detail::Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Finished() const { return !handle_ || handle_.promise().finished; }
  routine_detail::Handle Handle() const { return handle_; }

  // Awaiting a routine runs it at once and resumes the caller when it has finished.
  bool await_ready() const noexcept { return Finished(); }
  bool await_suspend(routine_detail::Handle caller);
  void await_resume() const noexcept {}

 private:
  routine_detail::Handle handle_;
};

// Waits. Each is used as `co_await NextFrame();` inside a routine.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(routine_detail::Handle caller) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(routine_detail::Handle caller) const;
  void await_resume() const noexcept {}
};

// Seconds of game time: scaled by the time scale, frozen while it is 0.
struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(routine_detail::Handle caller) const;
  void await_resume() const noexcept {}
};

// Seconds of real time, independent of the time scale.
struct WaitRealSeconds {
  double seconds;
  explicit WaitRealSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(routine_detail::Handle caller) const;
  void await_resume() const noexcept {}
};

// Checked once per frame after the per-frame calls; resumes on the first frame it holds.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition && condition(); }
  void await_suspend(routine_detail::Handle caller);
  void await_resume() const noexcept {}
};

// Until a request is done. The shared form keeps the operation alive while waiting.
struct WaitFor {
  std::shared_ptr<const AsyncOperation> operation;
  const AsyncOperation* raw = nullptr;
  explicit WaitFor(std::shared_ptr<const AsyncOperation> op) : operation(std::move(op)), raw(operation.get()) {}
  explicit WaitFor(const AsyncOperation& op) : raw(&op) {}
  bool await_ready() const { return raw == nullptr || raw->IsDone(); }
  void await_suspend(routine_detail::Handle caller);
  void await_resume() const noexcept {}
};

}  // namespace glimmer
