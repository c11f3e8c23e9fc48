#pragma once

#include <deque>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/device/touch.h"

namespace glimmer {

class EventSystem;

// Touches, the back key and the tilt sensor as the game reads them, one picture per frame.
//
// Sources (the SDL back end, scripted players, tests) only queue what happened; Update() turns
// the queue into this frame's touches. A finger that goes down and up within one frame is
// reported as Began in that frame and Ended in the next, so no tap is lost; an ended or canceled
// touch is reported for one frame and then disappears.
class Input {
 public:
  static int touchCount() { return static_cast<int>(touches_.size()); }
  // Out of range: a canceled touch with id -1.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches() { return touches_; }
  // True in the frame the back key went down.
  static bool BackKeyPressed() { return backPressed_; }
  // True once per press: the first caller in the frame the key went down takes it, so one press
  // is answered by one receiver (see BackKeyHandler).
  static bool TakeBackKey() {
    if (!backPressed_ || backTaken_) return false;
    backTaken_ = true;
    return true;
  }
  // True in the frame the space key went down (keyboards only).
  static bool SpaceKeyPressed() { return spacePressed_; }
  // In units of g; (0, 0, -1) lying flat, face up, when the device has no sensor.
  static Vector3 acceleration() { return acceleration_; }

  // Queues a finger event; positions in screen pixels from the lower-left. Stationary is ignored
  // (a finger that does not move is stationary by itself).
  static void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
  // Down now, up one frame later.
  static void InjectTap(Vector2 position, int fingerId = 0);
  static void InjectBack();
  static void InjectSpaceKey();
  static void SetAcceleration(Vector3 acceleration) { acceleration_ = acceleration; }
  // Whether a finger with this id is down or has events queued.
  static bool IsFingerInUse(int fingerId);

  // Once per frame, before the scene's frame.
  static void Update();
  // Hands this frame's began, ended and canceled touches to the UI.
  static void DeliverPointerEvents(EventSystem& events);
  // Drops every touch, queued event and key press (tests, a new scene).
  static void Reset();

 private:
  struct FingerEvent {
    TouchPhase phase;
    Vector2 position;
  };
  struct Finger {
    int id = 0;
    bool down = false;
    Vector2 position;
    TouchPhase phase = TouchPhase::Canceled;
    std::deque<FingerEvent> pending;
  };

  static Finger& FingerFor(int fingerId);

  static inline std::vector<Finger> fingers_;
  static inline std::vector<Touch> touches_;
  static inline int pendingBackPresses_ = 0;
  static inline bool backPressed_ = false;
  static inline bool backTaken_ = false;
  static inline int pendingSpacePresses_ = 0;
  static inline bool spacePressed_ = false;
  static inline Vector3 acceleration_{0, 0, -1};
};

}  // namespace glimmer
