#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/math_types.h"
#include "platform/sdl/renderer.h"

struct SDL_Window;

namespace glimmer {

// The desktop window that shows the device screen: portrait, resizable, high-DPI aware, the
// screen scaled to fit and letterboxed. The game always sees the screen's own pixel size.
class DesktopWindow {
 public:
  struct Options {
    std::string title = "Glimmerdown";
    bool accelerated = true;
    bool vsync = true;
  };

  // Needs SDL's video subsystem. Null (and `error`) when no window or renderer can be made.
  static std::unique_ptr<DesktopWindow> Open(int screenWidth, int screenHeight, const Options& options,
                                             std::string* error = nullptr);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  SDL_Window* Handle() const { return window_; }
  std::uint32_t Id() const;
  Renderer& renderer() { return *renderer_; }
  // SDL window coordinates (top-left origin) to screen pixels (lower-left origin); nullopt in
  // the letterbox bars.
  std::optional<Vector2> WindowToScreen(Vector2 windowPoint) const;
  Vector2 WindowSize() const;
  // The window's size in window points (the window system may answer with another size).
  void Resize(int width, int height);
  // The window takes the shape of a screen of this size: as tall as it is (as fits the desktop's
  // usable area), as wide as the shape asks.
  void TakeShapeOf(int screenWidth, int screenHeight);

 private:
  DesktopWindow() = default;

  SDL_Window* window_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace glimmer
