/*
 * Runs the real windowed runtime through a few frames and checks the path from scene to pixels and
 * from pointer back to scene. A red image in the middle of the canvas is drawn and captured, then
 * a mouse press queued at the window's centre must reach a button on that same object. Without a
 * display the test is skipped.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/input.h"
#include "platform/device/screen.h"
#include "platform/sdl/sdl_runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "runtime_fixture.h"

namespace glimmer {
namespace {

using testing::kRed;
using testing::NearColor;

// The windowed runtime, where a display exists (run the tests under xvfb-run to include it).
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none, like a missing one.
    if (!display || !*display) GTEST_SKIP() << "no display";
    Time::Reset();
    Input::Reset();
  }
  void TearDown() override {
    Input::Reset();
    Screen::Reset();
  }
};

TEST_F(WindowTest, AcceleratedWindowDrawsTheScreenAndMapsPointerPositions) {
  RuntimeOptions options;
  options.profile = *DeviceProfile::Find("notch");
  // Frames need not wait for the display's refresh.
  options.vsync = false;
  std::string error;
  auto runtime = SdlRuntime::Create(options, &error);
  ASSERT_NE(runtime, nullptr) << error;
  ASSERT_FALSE(runtime->Headless());
  std::cout << "renderer: " << runtime->renderer().BackendName() << "\n";

  Scene scene;
  SceneObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  SceneObject& buttonObject = canvasObject.CreateChild("button");
  buttonObject.Transform().sizeDelta = {100, 100};
  auto& image = buttonObject.AddComponent<Image>();
  image.color = testing::ToColor(kRed);
  for (int i = 0; i < 3; ++i) runtime->RunFrame(scene, 1.0 / 60);

  const Picture frame = runtime->renderer().Capture();
  // The capture has the size of the notch profile's screen, not of the window.
  EXPECT_EQ(frame.Width(), 1080);
  EXPECT_EQ(frame.Height(), 2340);
  // 540, 1170 is the middle of the 1080 x 2340 screen, inside the 100 x 100 image; 5, 5 is far
  // outside it and shows the background.
  EXPECT_TRUE(NearColor(frame.GetPixel(540, 1170), kRed));
  EXPECT_TRUE(NearColor(frame.GetPixel(5, 5), testing::kBlack));

  // The window's centre is the screen's centre, whatever the window's size; the letterbox keeps
  // the screen's shape.
  DesktopWindow& window = *runtime->Window();
  const Vector2 size = window.WindowSize();
  const auto centre = window.WindowToScreen(size * 0.5f);
  ASSERT_TRUE(centre);
  // A few pixels of slack allow for rounding between window points and screen pixels.
  EXPECT_NEAR(centre->x, 540, 3);
  EXPECT_NEAR(centre->y, 1170, 3);
  const Rect box = runtime->renderer().OutputLetterbox();
  EXPECT_NEAR(box.width / box.height, 1080.0f / 2340.0f, 0.01f);

  // A mouse press at the window's centre presses what is drawn there.
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.windowID = window.Id();
  press.button.x = static_cast<int>(size.x / 2);
  press.button.y = static_cast<int>(size.y / 2);
  // SDL copies the event into its queue, where it waits until the next RunFrame.
  SDL_PushEvent(&press);
  // The button is added after the press is queued but before the frame that handles it, so it is
  // there in time to be pressed.
  auto& button = buttonObject.AddComponent<Button>();
  button.targetGraphic = &image;
  runtime->RunFrame(scene, 1.0 / 60);
  EXPECT_TRUE(button.IsPressed());
}

}  // namespace
}  // namespace glimmer
