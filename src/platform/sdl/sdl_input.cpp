/*
 * Turns SDL events, handed over one at a time, into touches, key presses and acceleration injected
 * into Input. What the frame loop has to act on itself (quit, a screenshot, a change of
 * visibility) is kept as a flag until the loop asks for it. The mouse and the real fingers share
 * one range of finger ids, and a real finger touching the screen cancels a mouse press first, so
 * the two never press together. Wheel and touchpad gestures only start a pinch in the synthesizer,
 * which BeginFrame then moves on by one step each frame.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/device/input.h"

namespace glimmer {

namespace {

// Not reserved for the mouse: while the button is up, a real finger can be given this id too.
constexpr int kMouseFinger = 0;
// Touchpad gestures smaller than this (fraction of the pad) are jitter.
constexpr float kGestureThreshold = 0.002f;

}  // namespace

SdlInput::SdlInput(WindowToScreen toScreen, WindowSize windowSize)
    : toScreen_(std::move(toScreen)), windowSize_(std::move(windowSize)) {}

SdlInput::~SdlInput() {
  // The sensor has to be closed while SDL's sensor subsystem still runs, so the owner destroys
  // this object before quitting it.
  if (accelerometer_) SDL_SensorClose(accelerometer_);
}

void SdlInput::OpenSensors() {
  if (accelerometer_) return;
  // Without a started sensor subsystem there is nothing to list, and the game simply gets no tilt.
  if (!(SDL_WasInit(SDL_INIT_SENSOR) & SDL_INIT_SENSOR)) return;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    accelerometer_ = SDL_SensorOpen(i);
    // An accelerometer that does not open is passed over and the next one is tried.
    if (accelerometer_) {
      Log::Info("Input: tilt from ", SDL_SensorGetName(accelerometer_));
      return;
    }
  }
}

// Gives the lowest id that nobody holds: with real fingers on 0 and 2, the next one gets 1, unless
// Input still has 1 in use.
int SdlInput::AllocateFingerId() const {
  for (int id = 0;; ++id) {
    // An id still held by a lifting or canceled finger is not reused in the same frame.
    bool taken = (id == kMouseFinger && mouseDown_) || Input::IsFingerInUse(id);
    for (const auto& [sdlId, ourId] : realFingers_) taken = taken || ourId == id;
    if (!taken) return id;
  }
}

// Does nothing without a press, so callers need not check. Clearing the flag also makes the later
// button release be ignored, and the game sees a single end for the touch.
void SdlInput::CancelMouse() {
  if (!mouseDown_) return;
  mouseDown_ = false;
  Input::InjectTouch(kMouseFinger, TouchPhase::Canceled, lastMouseScreen_);
}

void SdlInput::PinchAt(Vector2 screenPoint, bool spreading) { pinch_.Start(screenPoint, spreading); }

bool SdlInput::TakeScreenshotRequest() {
  const bool requested = screenshotRequested_;
  screenshotRequested_ = false;
  return requested;
}

// Empty means no change, true hidden, false shown again. Of several changes between two calls the
// last one wins: minimised and then restored gives false.
std::optional<bool> SdlInput::TakePauseChange() {
  const std::optional<bool> change = pauseChange_;
  pauseChange_.reset();
  return change;
}

void SdlInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      return;

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keycode key = event.key.keysym.sym;
      const bool down = event.type == SDL_KEYDOWN;
      if (key == SDLK_LCTRL || key == SDLK_RCTRL) controlHeld_ = down;
      // Releases and key repeat stop here, after the Ctrl tracking that needs the releases, so
      // holding Escape goes back once.
      if (!down || event.key.repeat) return;
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) Input::InjectBack();
      if (key == SDLK_F12) screenshotRequested_ = true;
      if (key == SDLK_SPACE) Input::InjectSpaceKey();
      return;
    }

    case SDL_MOUSEBUTTONDOWN: {
      // SDL also makes mouse events out of touches. Those carry SDL_TOUCH_MOUSEID and are skipped
      // here and below, or one touch would count twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      if (!realFingers_.empty() || mouseDown_) return;
      const auto point = toScreen_({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
      if (!point) return;
      mouseDown_ = true;
      lastMouseScreen_ = *point;
      Input::InjectTouch(kMouseFinger, TouchPhase::Began, *point);
      return;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      const auto point = toScreen_({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
      if (!point) return;
      // Kept with the button up as well, since a pinch whose own point is off the screen starts at
      // this one.
      lastMouseScreen_ = *point;
      if (mouseDown_) Input::InjectTouch(kMouseFinger, TouchPhase::Moved, *point);
      return;
    }
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) return;
      // A release outside the screen still lifts the finger, at the last point it was seen.
      const auto point = toScreen_({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
      if (point) lastMouseScreen_ = *point;
      mouseDown_ = false;
      Input::InjectTouch(kMouseFinger, TouchPhase::Ended, lastMouseScreen_);
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.y == 0) return;
      if (!controlHeld_ && !(SDL_GetModState() & KMOD_CTRL)) return;
      const auto point = toScreen_({static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)});
      int y = event.wheel.y;
      // A flipped wheel reports its direction reversed. Turning it back makes -1 into 1, so the
      // same sign spreads on both kinds.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      PinchAt(point.value_or(lastMouseScreen_), y > 0);
      return;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Vector2 size = windowSize_();
      // SDL gives finger positions as fractions of the window: 0.5 in a window 800 wide is 400.
      const auto point = toScreen_({event.tfinger.x * size.x, event.tfinger.y * size.y});
      const std::int64_t sdlId = event.tfinger.fingerId;
      auto it = realFingers_.find(sdlId);
      if (event.type == SDL_FINGERDOWN) {
        // A finger that lands outside the screen gets no entry, so its later moves and its release
        // are ignored too.
        if (it != realFingers_.end() || !point) return;
        CancelMouse();  // real fingers take over from the mouse
        const int id = AllocateFingerId();
        realFingers_[sdlId] = id;
        Input::InjectTouch(id, TouchPhase::Began, *point);
      } else if (it != realFingers_.end()) {
        const int id = it->second;
        if (event.type == SDL_FINGERMOTION) {
          if (point) Input::InjectTouch(id, TouchPhase::Moved, *point);
        } else {
          // The entry goes wherever the finger was lifted; a leftover one would keep the mouse
          // locked out.
          realFingers_.erase(it);
          Input::InjectTouch(id, TouchPhase::Ended, point.value_or(Vector2{}));
        }
      }
      return;
    }
    case SDL_MULTIGESTURE: {
      // Fingers we already see pinch by themselves; this is for pads whose fingers we do not.
      if (realFingers_.size() >= 2 || std::fabs(event.mgesture.dDist) < kGestureThreshold) return;
      const Vector2 size = windowSize_();
      const auto point = toScreen_({event.mgesture.x * size.x, event.mgesture.y * size.y});
      // A positive dDist means that the fingers moved apart.
      PinchAt(point.value_or(lastMouseScreen_), event.mgesture.dDist > 0);
      return;
    }

    case SDL_SENSORUPDATE: {
      if (!accelerometer_ || event.sensor.which != SDL_SensorGetInstanceID(accelerometer_)) return;
      // SDL reports m/s^2 with +z out of the screen while at rest face up; the game reads g
      // with (0, 0, -1) face up.
      const float* d = event.sensor.data;
      // At rest face up SDL reports about +9.81 for z, which becomes -1 here.
      Input::SetAcceleration({-d[0] / SDL_STANDARD_GRAVITY, -d[1] / SDL_STANDARD_GRAVITY, -d[2] / SDL_STANDARD_GRAVITY});
      return;
    }

    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The button may be released over another window and never be reported here, so the
          // press ends now. The same goes for a held Ctrl key.
          CancelMouse();
          controlHeld_ = false;
          return;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          pauseChange_ = true;
          return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          pauseChange_ = false;
          return;
        default:
          return;
      }
    case SDL_APP_WILLENTERBACKGROUND:
      pauseChange_ = true;
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      pauseChange_ = false;
      return;
    default:
      return;
  }
}

void SdlInput::BeginFrame() { pinch_.Step(); }

}  // namespace glimmer
