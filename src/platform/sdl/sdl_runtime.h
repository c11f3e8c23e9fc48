#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/heap_release.h"
#include "platform/device/device_profile.h"
#include "platform/sdl/desktop_window.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_subsystems.h"
#include "platform/ui/event_system.h"

union SDL_Event;

namespace glimmer {

class Scene;

struct RuntimeOptions {
  DeviceProfile profile = DeviceProfile::Default();
  // No window: the software renderer into an off-screen surface, input only by injection.
  bool headless = false;
  bool accelerated = true;
  bool vsync = true;
  // Where F12 screenshots go.
  std::filesystem::path dataDirectory = ".";
  std::string title = "Glimmerdown";
  // Text labels through the text module (its fonts under the packaged resources).
  bool drawText = true;
};

// The desktop runtime: applies the device profile to Screen, opens the window (or the headless
// surface), and runs frames: SDL events to Input, touches to the UI, the scene's frame with the
// drawing in the middle, presenting.
class SdlRuntime {
 public:
  static std::unique_ptr<SdlRuntime> Create(const RuntimeOptions& options, std::string* error = nullptr);
  ~SdlRuntime();
  SdlRuntime(const SdlRuntime&) = delete;
  SdlRuntime& operator=(const SdlRuntime&) = delete;

  void RunFrame(Scene& scene, double deltaSeconds);
  // Frames paced by the real clock until the window is closed or RequestQuit() is called.
  void Run(Scene& scene);
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  bool Headless() const { return !window_; }
  // Null when headless.
  DesktopWindow* Window() const { return window_.get(); }
  Renderer& renderer() { return window_ ? window_->renderer() : *headlessRenderer_; }
  // The pointer routing of this scene (made anew when another scene is run).
  EventSystem& Events(Scene& scene);
  const RuntimeOptions& Options() const { return options_; }
  // "screenshot-YYYYMMDD-HHMMSS-mmm.png" in the data directory; nullopt on failure.
  std::optional<std::filesystem::path> SaveTimestampedScreenshot();
  // Draws the scene once more at `scale` times the screen's pixels and writes it to `file`.
  bool SaveScaledScreenshot(Scene& scene, const std::filesystem::path& file, int scale);

  // The device the runtime pretends to be (its own shape, before any window reshaped it).
  const DeviceProfile& Device() const { return device_; }
  // Becomes another device while the game runs: the screen and the renderer's target take its
  // size at once, and a window takes its shape. The scene notices on its next frame. F2 steps
  // through the profiles.
  void SwitchDevice(const DeviceProfile& device);
  // The window's size in window points, as a person drags it; headless, the screen is reshaped
  // as a window of that size would reshape it.
  void ResizeWindow(int width, int height);

 private:
  SdlRuntime() = default;
  // Window resizes and the device key; everything else is the input's.
  void HandleScreenEvent(const SDL_Event& event);
  // Screen and renderer's target to this screen; nothing when they already are.
  void ApplyScreen(const DeviceProfile& screen);

  RuntimeOptions options_;
  std::unique_ptr<SdlSubsystems> subsystems_;
  std::unique_ptr<DesktopWindow> window_;
  std::unique_ptr<Renderer> headlessRenderer_;
  std::unique_ptr<SdlInput> input_;
  std::unique_ptr<EventSystem> events_;
  Scene* eventsScene_ = nullptr;
  bool quitRequested_ = false;
  bool framePresented_ = false;
  HeapRelease heapRelease_;
  DeviceProfile device_;
  std::optional<std::pair<int, int>> pendingWindowSize_;
};

}  // namespace glimmer
