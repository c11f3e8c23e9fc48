/*
 * Builds the runtime with a window or an off-screen renderer, then drives the game frame by frame.
 * Each frame drains SDL's events into Input, applies the last window size, passes taps to the UI,
 * and lets the scene update, draw and finish before any screenshots are written. The device
 * profile and the current screen are kept apart: device_ is the shape that resizes start from,
 * while Screen and the renderer's target change together in ApplyScreen. Input holds a plain
 * pointer to the window, which sets the order of teardown.
 */
#include "platform/sdl/sdl_runtime.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/worker_pool.h"
#include "platform/device/input.h"
#include "platform/device/screen_capture.h"
#include "platform/device/screen.h"
#include "platform/sdl/sdl_big_blocks.h"
#include "platform/sdl/text_label_rasterizer.h"

namespace glimmer {

std::unique_ptr<SdlRuntime> SdlRuntime::Create(const RuntimeOptions& options, std::string* error) {
  HeapRelease::ShareOneArena();
  SdlBigBlocks::Install();
  std::unique_ptr<SdlRuntime> runtime(new SdlRuntime());
  runtime->options_ = options;
  runtime->device_ = options.profile;
  // Set directly and not through ApplyScreen, which needs a renderer to resize and there is none
  // yet.
  Screen::Apply(options.profile);
  const int width = options.profile.width, height = options.profile.height;

  if (options.headless) {
    runtime->subsystems_ = std::make_unique<SdlSubsystems>(SDL_INIT_EVENTS);
    runtime->headlessRenderer_ = Renderer::CreateHeadless(width, height, error);
    if (!runtime->headlessRenderer_) return nullptr;
    if (options.drawText) runtime->headlessRenderer_->SetLabelRasterizer(std::make_shared<TextLabelRasterizer>());
    // With no window no point maps to the screen, so SDL's pointer events produce no touches here.
    runtime->input_ = std::make_unique<SdlInput>([](Vector2) { return std::optional<Vector2>(); },
                                                 [] { return Vector2{}; });
    return runtime;
  }

  // Keeps SDL from making touches out of mouse events; they would arrive as real fingers and
  // cancel the mouse press they came from.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  runtime->subsystems_ = std::make_unique<SdlSubsystems>(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!runtime->subsystems_->Ok()) {
    if (error) *error = "cannot start SDL video: " + runtime->subsystems_->Error();
    return nullptr;
  }
  DesktopWindow::Options windowOptions{options.title, options.accelerated, options.vsync};
  runtime->window_ = DesktopWindow::Open(width, height, windowOptions, error);
  if (!runtime->window_) return nullptr;
  if (options.drawText) runtime->window_->renderer().SetLabelRasterizer(std::make_shared<TextLabelRasterizer>());
  // The two functions below hold this plain pointer, so the input must not outlive the window.
  DesktopWindow* window = runtime->window_.get();
  runtime->input_ = std::make_unique<SdlInput>([window](Vector2 p) { return window->WindowToScreen(p); },
                                               [window] { return window->WindowSize(); });
  // The tilt sensor is optional: desktops seldom have one.
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
    runtime->input_->OpenSensors();
  }
  return runtime;
}

// The input goes first, as it closes its sensor and points at the window. The sensor subsystem is
// quit only with a window, because the headless path never starts it. Window and renderers go
// before subsystems_, which is destroyed after this body and so keeps SDL's video running until
// then.
SdlRuntime::~SdlRuntime() {
  input_.reset();
  if (window_ && (SDL_WasInit(SDL_INIT_SENSOR) & SDL_INIT_SENSOR)) SDL_QuitSubSystem(SDL_INIT_SENSOR);
  events_.reset();
  window_.reset();
  headlessRenderer_.reset();
}

EventSystem& SdlRuntime::Events(Scene& scene) {
  // The scene is known by its address. A reference returned earlier is dead once another scene has
  // been asked for.
  if (!events_ || eventsScene_ != &scene) {
    events_ = std::make_unique<EventSystem>(scene);
    eventsScene_ = &scene;
  }
  return *events_;
}

void SdlRuntime::RunFrame(Scene& scene, double deltaSeconds) {
  const auto frameStart = std::chrono::steady_clock::now();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    HandleScreenEvent(event);
    input_->Handle(event);
  }
  // A window dragged to a new size reports many sizes a frame; the last one counts.
  if (pendingWindowSize_) {
    // device_ itself is left as it is, so each resize starts from the device's own shape and not
    // from that of the previous resize.
    ApplyScreen(device_.ShapedLike(pendingWindowSize_->first, pendingWindowSize_->second));
    pendingWindowSize_.reset();
  }
  // The frame still runs to its end; Run looks at the flag before starting the next one.
  if (input_->QuitRequested()) quitRequested_ = true;
  // One minimising can bring several events, so the scene is told only when its state differs.
  if (const auto paused = input_->TakePauseChange(); paused && *paused != scene.AppPaused()) {
    scene.SetAppPaused(*paused);
  }
  input_->BeginFrame();
  Input::Update();
  // Taps reach the UI before the frame's per-frame calls, as on a phone.
  Input::DeliverPointerEvents(Events(scene));

  scene.BeginFrame(deltaSeconds);
  renderer().Render(scene);
  scene.EndFrame();
  renderer().Present();
  if (!framePresented_) {
    framePresented_ = true;
    // The start's decoding ahead had every worker; from the first frame on, a worker beyond the
    // cores beside the main thread would take turns on its core, milliseconds out of a frame.
    WorkerPool::Shared().LimitParallelJobs(WorkerPool::CoresBesideMainThread());
  }
  // Several F12 presses in one frame give one file, as the request is a single flag, while the
  // captures below are taken until none is left.
  if (input_->TakeScreenshotRequest()) SaveTimestampedScreenshot();
  while (const auto capture = ScreenCapture::Take()) SaveScaledScreenshot(scene, capture->file, capture->scale);
  // This is the time spent inside the frame, Present included but not the delay that Run adds
  // afterwards.
  heapRelease_.EndFrame(std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
}

void SdlRuntime::Run(Scene& scene) {
  using Clock = std::chrono::steady_clock;
  // Taken just before the loop, so the first frame gets a delta close to zero.
  auto last = Clock::now();
  while (!quitRequested_) {
    const auto now = Clock::now();
    // Measured from one frame's start to the next, so the delay at the end of the loop is
    // included.
    const double delta = std::chrono::duration<double>(now - last).count();
    last = now;
    RunFrame(scene, delta);
    // Without vsync (or headless) keep to about 60 frames a second.
    if (!options_.vsync || Headless()) {
      const double spent = std::chrono::duration<double>(Clock::now() - now).count();
      // A frame that took 10 ms leaves 6.67, cut to a delay of 6 ms. The check keeps a slow
      // frame's negative remainder from being cast to an unsigned number.
      if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
    }
  }
}

void SdlRuntime::HandleScreenEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F2 && !event.key.repeat) {
    // The next profile is looked up from device_, which a resize does not touch, so stepping keeps
    // its place after the window was dragged.
    SwitchDevice(DeviceProfile::After(device_.name));
  } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_ &&
             event.window.windowID == window_->Id()) {
    // Only noted here; RunFrame applies it once the queue is empty.
    pendingWindowSize_ = std::make_pair(event.window.data1, event.window.data2);
  }
}

void SdlRuntime::SwitchDevice(const DeviceProfile& device) {
  device_ = device;
  // A size the window had before the switch would reshape the new device.
  pendingWindowSize_.reset();
  ApplyScreen(device);
  // The size events this causes come back through pendingWindowSize_ and ApplyScreen, which
  // returns early if the screen already matches.
  if (window_) window_->TakeShapeOf(device.width, device.height);
}

void SdlRuntime::ResizeWindow(int width, int height) {
  if (window_) {
    // The window system answers with a size change, which reshapes the screen.
    window_->Resize(width, height);
  } else {
    ApplyScreen(device_.ShapedLike(width, height));
  }
}

void SdlRuntime::ApplyScreen(const DeviceProfile& screen) {
  // Size alone is not enough: two devices with equal pixels can differ in safe area or name.
  if (screen.width == Screen::width() && screen.height == Screen::height() && screen.safeArea == Screen::safeArea() &&
      screen.name == Screen::profileName()) {
    return;
  }
  std::string error;
  // The renderer goes first because it can fail. Screen is changed only after it succeeded, so the
  // two keep the same size.
  if (!renderer().Resize(screen.width, screen.height, &error)) {
    Log::Warning("the screen stays ", Screen::width(), " x ", Screen::height(), ": ", error);
    return;
  }
  Screen::Apply(screen);
  const Rect safe = screen.safeArea;
  Log::Info("screen now ", screen.name, " ", screen.width, " x ", screen.height, ", safe area ", safe.x, " ", safe.y,
            " ", safe.width, " x ", safe.height);
}

// Draws into a renderer of its own, so the live target is untouched: a 400 x 800 screen at scale 3
// gives 1200 x 2400. The scene's BeginFrame is not called, so no game time passes.
bool SdlRuntime::SaveScaledScreenshot(Scene& scene, const std::filesystem::path& file, int scale) {
  std::string error;
  auto large = Renderer::CreateHeadless(renderer().Width() * scale, renderer().Height() * scale, &error);
  if (!large) {
    Log::Warning("Screenshot ", file.string(), " not taken: ", error);
    return false;
  }
  // Its own rasterizer draws the text for the larger size instead of stretching the screen's.
  if (options_.drawText) large->SetLabelRasterizer(std::make_shared<TextLabelRasterizer>());
  large->Render(scene);
  std::error_code code;
  // A failure here does not throw; it shows when the file cannot be written.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), code);
  if (!large->SaveScreenshot(file)) return false;
  Log::Info("Screenshot saved: ", file.string(), " (", large->Width(), " x ", large->Height(), ")");
  return true;
}

std::optional<std::filesystem::path> SdlRuntime::SaveTimestampedScreenshot() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The part below a second, which keeps two shots within the same second apart.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char name[64];
  // tm counts years from 1900 and months from 0, hence the additions. The name takes 34
  // characters, well within the buffer.
  std::snprintf(name, sizeof name, "screenshot-%04d%02d%02d-%02d%02d%02d-%03d.png", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis));
  std::error_code code;
  std::filesystem::create_directories(options_.dataDirectory, code);
  const std::filesystem::path path = options_.dataDirectory / name;
  // Saves what the live renderer holds, without drawing the scene again.
  if (!renderer().SaveScreenshot(path)) return std::nullopt;
  Log::Info("Screenshot saved: ", path.string());
  return path;
}

}  // namespace glimmer
