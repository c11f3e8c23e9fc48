#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "platform/core/math_types.h"
#include "platform/device/pinch_synthesizer.h"

union SDL_Event;
struct _SDL_Sensor;

namespace glimmer {

// Turns SDL events into the device input the game reads (Input): real fingers, the mouse as
// finger 0 while no real finger is down, Ctrl + wheel and touchpad gestures as a pinch, Escape
// and the Android back key as the back key, the accelerometer as the tilt. Window points are
// mapped to screen pixels (origin lower-left) by the function it is given.
class SdlInput {
 public:
  // Window coordinates (SDL's, top-left origin) to screen pixels; nullopt outside the screen.
  using WindowToScreen = std::function<std::optional<Vector2>(Vector2 windowPoint)>;
  // The window's size in SDL window coordinates, to place normalised finger positions.
  using WindowSize = std::function<Vector2()>;

  SdlInput(WindowToScreen toScreen, WindowSize windowSize);
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Opens the first accelerometer, if the device has one.
  void OpenSensors();
  void Handle(const SDL_Event& event);
  // After the frame's events, before Input::Update().
  void BeginFrame();

  bool QuitRequested() const { return quit_; }
  // F12 since the last call.
  bool TakeScreenshotRequest();
  // A change of the window's visibility (minimised or shown again) since the last call.
  std::optional<bool> TakePauseChange();

 private:
  int AllocateFingerId() const;
  void CancelMouse();
  void PinchAt(Vector2 screenPoint, bool spreading);

  WindowToScreen toScreen_;
  WindowSize windowSize_;
  std::map<std::int64_t, int> realFingers_;  // SDL finger id to our finger id
  bool mouseDown_ = false;
  Vector2 lastMouseScreen_;
  bool controlHeld_ = false;
  bool quit_ = false;
  bool screenshotRequested_ = false;
  std::optional<bool> pauseChange_;
  PinchSynthesizer pinch_;
  _SDL_Sensor* accelerometer_ = nullptr;
};

}  // namespace glimmer
