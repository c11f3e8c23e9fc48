/*
 * Suspends routines on recorded waits and resumes them from polls. An awaiter's await_suspend
 * writes a wait into the calling routine's promise; Poll later tests it against the phase and
 * clock, clears it and resumes the coroutine up to its next wait or its end. A routine awaiting
 * another holds a ChildWait, so polling the outer one descends to the innermost. Routine owns the
 * coroutine frame and destroys it, finished or not.
 */
#include "platform/core/routine.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace glimmer {

namespace routine_detail {

Routine Promise::get_return_object() { return Routine(Handle::from_promise(*this)); }

// The exception goes no further than the log: control moves on to final_suspend, which sets
// finished, so a routine awaiting this one resumes as if it had ended normally.
void Promise::unhandled_exception() {
  // A failing routine ends; the game goes on.
  try {
    throw;
  } catch (const std::exception& error) {
    Log::Error("routine ended by an exception: ", error.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
  wait = std::monostate{};
}

namespace {

bool Satisfied(const Wait& wait, Phase phase, const Clock& clock) {
  return std::visit(
      [&](const auto& w) -> bool {
        using W = std::decay_t<decltype(w)>;
        if constexpr (std::is_same_v<W, std::monostate>) {
          // No wait is recorded, as in a routine that has not begun: it runs at the next Update
          // poll.
          return phase == Phase::Update;
        } else if constexpr (std::is_same_v<W, NextFrameWait>) {
          // Strictly later: a routine that suspends on frame 12 before that frame's poll stays
          // suspended until frame 13.
          return phase == Phase::Update && clock.frame > w.requestedOnFrame;
        } else if constexpr (std::is_same_v<W, EndOfFrameWait>) {
          return phase == Phase::EndOfFrame;
        } else if constexpr (std::is_same_v<W, GameTimeWait>) {
          return phase == Phase::Update && clock.gameTime >= w.until;
        } else if constexpr (std::is_same_v<W, RealTimeWait>) {
          return phase == Phase::Update && clock.realTime >= w.until;
        } else if constexpr (std::is_same_v<W, ConditionWait>) {
          // An empty condition counts as met, so it cannot block a routine for good.
          return phase == Phase::Update && (!w.condition || w.condition());
        } else if constexpr (std::is_same_v<W, OperationWait>) {
          return phase == Phase::Update && (w.raw == nullptr || w.raw->IsDone());
        } else {
          return false;  // children are polled, not tested
        }
      },
      wait);
}

}  // namespace

bool Poll(Handle handle, Phase phase, const Clock& clock) {
  if (!handle || handle.promise().finished) return true;
  Promise& promise = handle.promise();
  if (auto* child = std::get_if<ChildWait>(&promise.wait)) {
    // The wait holds an untyped handle; going through its address is valid because every Routine
    // has the same Promise type.
    auto childHandle = Handle::from_address(child->child.address());
    // When the child ends during this poll, the caller goes on in the same poll.
    if (!Poll(childHandle, phase, clock)) return false;
    // The child's frame is owned by the awaiting expression in the caller; resuming the
    // caller ends that expression and destroys it.
    promise.wait = std::monostate{};
    handle.resume();
    return promise.finished;
  }
  if (!Satisfied(promise.wait, phase, clock)) return false;
  // Cleared before resuming, because the resumed coroutine records its next wait in this same
  // field; clearing afterwards would erase it.
  promise.wait = std::monostate{};
  handle.resume();
  return promise.finished;
}

void Begin(Handle handle) {
  if (handle && !handle.promise().finished) handle.resume();
}

}  // namespace routine_detail

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The coroutine held so far is destroyed with its locals, even in the middle of a wait.
    // Emptying other afterwards keeps two owners from destroying one frame.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Runs the child up to its first wait. If it finished already, returning false lets the caller
// continue without suspending; otherwise the caller stays suspended until Poll finds the child
// done.
bool Routine::await_suspend(routine_detail::Handle caller) {
  routine_detail::Begin(handle_);
  if (Finished()) return false;
  caller.promise().wait = routine_detail::ChildWait{handle_};
  return true;
}

void NextFrame::await_suspend(routine_detail::Handle caller) const {
  caller.promise().wait = routine_detail::NextFrameWait{Time::frameCount()};
}

void EndOfFrame::await_suspend(routine_detail::Handle caller) const {
  caller.promise().wait = routine_detail::EndOfFrameWait{};
}

void WaitSeconds::await_suspend(routine_detail::Handle caller) const {
  // The deadline is fixed on suspension: 2 seconds awaited at time 10 end at the first Update poll
  // with game time 12 or more.
  caller.promise().wait = routine_detail::GameTimeWait{Time::time() + seconds};
}

void WaitRealSeconds::await_suspend(routine_detail::Handle caller) const {
  caller.promise().wait = routine_detail::RealTimeWait{Time::realtimeSinceStartup() + seconds};
}

void WaitUntil::await_suspend(routine_detail::Handle caller) {
  caller.promise().wait = routine_detail::ConditionWait{std::move(condition)};
}

void WaitFor::await_suspend(routine_detail::Handle caller) {
  // Moving the shared pointer into the wait keeps the operation alive. In the reference form that
  // pointer is empty, so the operation must outlive the wait.
  caller.promise().wait = routine_detail::OperationWait{std::move(operation), raw};
}

}  // namespace glimmer
