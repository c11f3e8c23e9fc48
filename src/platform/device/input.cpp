/*
 * Turns injected touches and key presses into per-frame input state. The Inject calls only queue;
 * Update, run once per frame, consumes the queues and rebuilds touches_, which GetTouch and
 * DeliverPointerEvents then read. A press and its lift are spread over two updates, so a quick tap
 * is still seen as both.
 */
#include "platform/device/input.h"

#include <algorithm>

#include "platform/ui/event_system.h"

namespace glimmer {

Touch Input::GetTouch(int index) {
  // An index out of range gives a canceled touch with finger id -1 rather than an error.
  if (index < 0 || index >= touchCount()) return Touch{-1, {}, {}, TouchPhase::Canceled};
  return touches_[static_cast<std::size_t>(index)];
}

// The reference lasts only until fingers_ next grows, so callers use it at once.
Input::Finger& Input::FingerFor(int fingerId) {
  for (Finger& finger : fingers_) {
    if (finger.id == fingerId) return finger;
  }
  Finger finger;
  finger.id = fingerId;
  fingers_.push_back(std::move(finger));
  return fingers_.back();
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
  // Stationary is worked out by Update from the lack of movement, so it is never queued.
  if (phase == TouchPhase::Stationary) return;
  FingerFor(fingerId).pending.push_back({phase, position});
}

void Input::InjectTap(Vector2 position, int fingerId) {
  InjectTouch(fingerId, TouchPhase::Began, position);
  InjectTouch(fingerId, TouchPhase::Ended, position);
}

void Input::InjectBack() { ++pendingBackPresses_; }

void Input::InjectSpaceKey() { ++pendingSpacePresses_; }

bool Input::IsFingerInUse(int fingerId) {
  return std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& finger) {
    // Queued events count too, so a finger is in use from its injection on, before Update has seen
    // it.
    return finger.id == fingerId && (finger.down || !finger.pending.empty());
  });
}

void Input::Update() {
  // One press is used up per update: two InjectBack calls before a frame show as presses in two
  // successive frames.
  backPressed_ = pendingBackPresses_ > 0;
  backTaken_ = false;
  if (backPressed_) --pendingBackPresses_;
  spacePressed_ = pendingSpacePresses_ > 0;
  if (spacePressed_) --pendingSpacePresses_;

  touches_.clear();
  for (Finger& finger : fingers_) {
    const Vector2 previous = finger.position;
    bool began = false;
    bool lifted = false;
    TouchPhase liftPhase = TouchPhase::Ended;
    // Began at (10,10), Moved to (20,20) and Ended in one queue give a Began touch at (20,20) with
    // zero delta now, and the Ended touch in the next update.
    while (!finger.pending.empty()) {
      const FingerEvent event = finger.pending.front();
      if (event.phase == TouchPhase::Began) {
        if (finger.down) {  // a repeated down is only a move
          finger.position = event.position;
          finger.pending.pop_front();
          continue;
        }
        finger.down = true;
        began = true;
        finger.position = event.position;
        finger.pending.pop_front();
        continue;
      }
      if (!finger.down) {  // a move or lift of a finger that is not down means nothing
        finger.pending.pop_front();
        continue;
      }
      if (event.phase == TouchPhase::Moved) {
        finger.position = event.position;
        finger.pending.pop_front();
        continue;
      }
      // Ended or Canceled. A finger that went down this frame lifts in the next one.
      if (began) break;
      finger.position = event.position;
      lifted = true;
      liftPhase = event.phase;
      finger.pending.pop_front();
      // Events behind the lift stay queued, so a new press of the same finger is reported in a
      // later frame and doesn't hide this lift.
      break;
    }

    if (began) {
      finger.phase = TouchPhase::Began;
    } else if (lifted) {
      finger.phase = liftPhase;
      finger.down = false;
    } else if (finger.down) {
      // Compared with the position at the start of the frame, so moving away and back within one
      // frame counts as Stationary.
      finger.phase = finger.position == previous ? TouchPhase::Stationary : TouchPhase::Moved;
    } else {
      continue;
    }
    // A finger that just came down has no meaningful earlier position, so its delta is zero.
    const Vector2 delta = began ? Vector2{} : finger.position - previous;
    touches_.push_back({finger.id, finger.position, delta, finger.phase});
  }
  // Fingers that are up and have nothing queued are forgotten; the touch list keeps the order
  // in which fingers came down because new fingers are appended.
  std::erase_if(fingers_, [](const Finger& finger) { return !finger.down && finger.pending.empty(); });
}

// Belongs after Update, once per frame: a second call would send the same downs and ups again.
void Input::DeliverPointerEvents(EventSystem& events) {
  for (const Touch& touch : touches_) {
    switch (touch.phase) {
      case TouchPhase::Began: events.PointerDown(touch.fingerId, touch.position); break;
      case TouchPhase::Ended: events.PointerUp(touch.fingerId, touch.position); break;
      case TouchPhase::Canceled: events.PointerCancel(touch.fingerId); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: break;
    }
  }
}

void Input::Reset() {
  // Fingers still down vanish without a Canceled touch.
  fingers_.clear();
  touches_.clear();
  pendingBackPresses_ = 0;
  backPressed_ = false;
  backTaken_ = false;
  pendingSpacePresses_ = 0;
  spacePressed_ = false;
  acceleration_ = {0, 0, -1};
}

}  // namespace glimmer
