/*
 * Opens an SDL window with a renderer for a screen of a given size, and maps window points back to
 * that screen. Three measures meet here: window sizes in points, renderer output in pixels, and
 * screen coordinates with y counted from the bottom. Open returns a window that has its renderer
 * or nullptr, so the other methods use both without a check.
 */
#include "platform/sdl/desktop_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/sdl/graphics_hardware.h"

namespace glimmer {

std::unique_ptr<DesktopWindow> DesktopWindow::Open(int screenWidth, int screenHeight, const Options& options,
                                                   std::string* error) {
  if (screenWidth <= 0 || screenHeight <= 0) {
    if (error) *error = "bad screen size";
    return nullptr;
  }
  // As large as fits the desktop's usable area, keeping the screen's shape.
  int windowWidth = screenWidth / 2, windowHeight = screenHeight / 2;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // The tighter axis decides, and a tenth of it stays free: a 1000 by 1800 screen in a usable
    // area of 2000 by 1000 gets the scale 0.5, a window of 500 by 900.
    const float scale = std::min(0.9f * usable.w / screenWidth, 0.9f * usable.h / screenHeight);
    windowWidth = std::max(1, static_cast<int>(screenWidth * scale));
    windowHeight = std::max(1, static_cast<int>(screenHeight * scale));
  }
  std::unique_ptr<DesktopWindow> window(new DesktopWindow());
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                     windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window->window_) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  bool accelerated = options.accelerated;
  if (accelerated && !GraphicsHardwarePresent()) {
    // OpenGL would rasterize in software too, after a slow set-up and with slower frames. The
    // software renderer draws into the window's own surface, not one SDL would put over a trial
    // GL context. SDL_RENDER_DRIVER or SDL_FRAMEBUFFER_ACCELERATION in the environment still win.
    accelerated = false;
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    Log::Info("no graphics hardware: the window is drawn by SDL's software renderer");
  }
  window->renderer_ =
      Renderer::CreateForWindow(window->window_, screenWidth, screenHeight, accelerated, options.vsync, error);
  // Leaving here destroys the DesktopWindow, and its destructor closes the SDL window.
  if (!window->renderer_) return nullptr;
  return window;
}

DesktopWindow::~DesktopWindow() {
  // The renderer is bound to the window, so it has to go first.
  renderer_.reset();
  if (window_) SDL_DestroyWindow(window_);
}

void DesktopWindow::Resize(int width, int height) {
  if (width > 0 && height > 0) SDL_SetWindowSize(window_, width, height);
}

void DesktopWindow::TakeShapeOf(int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  // The height is kept if the new shape fits. For a window 900 high, a 1600 by 800 screen and a
  // usable area of 1000 by 1000, the height asks for 1.125 but the width allows only 0.5625, which
  // gives 900 by 450.
  float scale = static_cast<float>(height) / screenHeight;
  SDL_Rect usable;
  // A failed display lookup is negative and falls back to display 0.
  if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) == 0 && usable.w > 0 &&
      usable.h > 0) {
    scale = std::min({scale, 0.9f * usable.w / screenWidth, 0.9f * usable.h / screenHeight});
  }
  Resize(std::max(1, static_cast<int>(std::lround(screenWidth * scale))),
         std::max(1, static_cast<int>(std::lround(screenHeight * scale))));
}

std::uint32_t DesktopWindow::Id() const { return SDL_GetWindowID(window_); }

Vector2 DesktopWindow::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

std::optional<Vector2> DesktopWindow::WindowToScreen(Vector2 windowPoint) const {
  // Window coordinates are points; the renderer draws in pixels (more of them on high-DPI).
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_->Handle(), &outputWidth, &outputHeight);
  const Vector2 size = WindowSize();
  if (size.x <= 0 || size.y <= 0 || outputWidth <= 0 || outputHeight <= 0) return std::nullopt;
  const Vector2 output{windowPoint.x * outputWidth / size.x, windowPoint.y * outputHeight / size.y};
  const Rect box = renderer_->OutputLetterbox();
  if (box.width <= 0 || box.height <= 0) return std::nullopt;
  // With an 800 by 600 window, a 1600 by 1200 output and a 1200 by 1200 box at x 200, y 0, the
  // point (400, 150) becomes pixel (800, 300), so u is 0.5 and v is 0.25. On a 1200 by 1200 screen
  // that is (600, 900).
  const float u = (output.x - box.x) / box.width, v = (output.y - box.y) / box.height;
  // The bars around the picture belong to no screen point; its right and bottom edges already
  // count as outside.
  if (u < 0 || u >= 1 || v < 0 || v >= 1) return std::nullopt;
  return Vector2{u * renderer_->Width(), (1 - v) * renderer_->Height()};
}

}  // namespace glimmer
