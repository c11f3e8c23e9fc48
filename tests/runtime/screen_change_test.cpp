// The screen changing while the game runs: a device switch or a resized window gives the screen
// and the renderer's target the new size, and what is drawn afterwards fills it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/device/input.h"
#include "platform/device/screen.h"
#include "platform/ui/camera.h"
#include "platform/ui/sprite.h"
#include "runtime_fixture.h"

namespace glimmer {
namespace {

using testing::kBlack;
using testing::kGreen;
using testing::kRed;
using testing::NearColor;

Vector2 SizeOf(const Picture& frame) { return {static_cast<float>(frame.Width()), static_cast<float>(frame.Height())}; }
Vector2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

class ScreenChangeTest : public testing::RuntimeFixture {
 protected:
  // A canvas (one unit is the screen's width) that fills the screen with a picture (uploaded to the renderer as a texture) and a red
  // square of 100 x 100 pixels at the screen's centre.
  void BuildScene() {
    SceneObject& canvas = AddScreenCanvas("Canvas");
    canvas.GetComponent<Canvas>()->referenceResolution = {1, 1};
    canvas.GetComponent<Canvas>()->matchWidthOrHeight = 0;
    Image& backdrop = AddImage(canvas, "backdrop", {0, 0}, {1.1f, 2.5f}, Color::White());
    backdrop.sprite = Sprite::FromPicture(testing::SolidPicture(8, 8, kGreen));
    centre_ = &AddImage(canvas, "centre", {0, 0}, {100, 100}, testing::ToColor(kRed));
  }
  // Canvas units are pixels once the canvas has been fitted to this screen width.
  void KeepSquareInPixels() {
    centre_->Object().Transform().sizeDelta = Vector2{100, 100} * (1.0f / static_cast<float>(Screen::width()));
  }
  Image* centre_ = nullptr;
};

TEST_F(ScreenChangeTest, ASwitchOfDeviceResizesTheTargetAndDrawsTheWholeNewScreen) {
  BuildScene();
  KeepSquareInPixels();
  Picture frame = Frame(2);
  EXPECT_EQ(SizeOf(frame), (Vector2{1080, 1920}));

  runtime_->SwitchDevice(*DeviceProfile::Find("tablet"));
  EXPECT_EQ(Screen::profileName(), "tablet");
  EXPECT_EQ(runtime_->Device().name, "tablet");
  EXPECT_EQ(Camera::ScreenSize(), (Vector2{1536, 2048}));
  KeepSquareInPixels();
  frame = Frame(1);
  ASSERT_EQ(SizeOf(frame), (Vector2{1536, 2048}));
  // Drawn at the new size, not stretched from the old one: the square stays square and central,
  // and the picture (uploaded anew for the new target) reaches every corner.
  EXPECT_TRUE(NearColor(PixelAt(frame, {768, 1024}), kRed));
  EXPECT_TRUE(NearColor(PixelAt(frame, {768 + 45, 1024 + 45}), kRed));
  EXPECT_TRUE(NearColor(PixelAt(frame, {768 + 55, 1024}), kGreen));
  EXPECT_TRUE(NearColor(PixelAt(frame, {768, 1024 + 55}), kGreen));
  for (Vector2 corner : {Vector2{1, 1}, Vector2{1534, 1}, Vector2{1, 2046}, Vector2{1534, 2046}}) {
    EXPECT_TRUE(NearColor(PixelAt(frame, corner), kGreen)) << corner.x << " " << corner.y;
  }
}

TEST_F(ScreenChangeTest, AHeadlessWindowSizeReshapesTheScreenAsAWindowWould) {
  UseProfile("notch");
  BuildScene();
  Frame(1);
  runtime_->ResizeWindow(600, 900);
  EXPECT_EQ(ScreenSize(), (Vector2{1080, 1620}));
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 60, 1080, 1480})) << "the notch and the bar keep their pixels";
  EXPECT_EQ(SizeOf(Frame(1)), (Vector2{1080, 1620}));
  // Back to the device's own shape: its own screen exactly.
  runtime_->ResizeWindow(540, 1170);
  EXPECT_EQ(ScreenSize(), (Vector2{1080, 2340}));
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 60, 1080, 2200}));
}

TEST_F(ScreenChangeTest, ATargetThatCannotBeMadeKeepsTheOldOne) {
  EXPECT_FALSE(runtime_->renderer().Resize(0, 100));
  EXPECT_EQ(runtime_->renderer().Width(), 1080);
  EXPECT_EQ(runtime_->renderer().Height(), 1920);
}

// The window path, through SDL's off-screen video driver (a window nobody sees): the window
// system's size changes and the device key reach the screen through the event queue.
class WindowScreenChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    if (previous) previous_ = previous;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Input::Reset();
    RuntimeOptions options;
    options.profile = *DeviceProfile::Find("phone");
    options.accelerated = false;
    options.vsync = false;
    options.drawText = false;
    std::string error;
    runtime_ = SdlRuntime::Create(options, &error);
    if (!runtime_ || runtime_->Headless()) GTEST_SKIP() << "no off-screen window: " << error;
  }
  void TearDown() override {
    runtime_.reset();
    if (previous_.empty()) unsetenv("SDL_VIDEODRIVER");
    else setenv("SDL_VIDEODRIVER", previous_.c_str(), 1);
    Input::Reset();
    Screen::Reset();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime_->RunFrame(scene_, 1.0 / 60);
  }
  std::string previous_;
  std::unique_ptr<SdlRuntime> runtime_;
  Scene scene_;
};

TEST_F(WindowScreenChangeTest, ResizingTheWindowAndTheDeviceKeyChangeTheScreen) {
  Frames(1);
  runtime_->ResizeWindow(500, 1000);
  Frames(1);
  EXPECT_EQ(ScreenSize(), (Vector2{1080, 2160}));
  EXPECT_EQ(runtime_->renderer().Width(), 1080);
  EXPECT_EQ(runtime_->renderer().Height(), 2160);
  // The whole window shows the screen: its centre is the screen's centre.
  const auto centre = runtime_->Window()->WindowToScreen({250, 500});
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 540, 3);
  EXPECT_NEAR(centre->y, 1080, 3);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F2;
  SDL_PushEvent(&key);
  Frames(2);
  EXPECT_EQ(Screen::profileName(), "notch");
  EXPECT_EQ(ScreenSize(), (Vector2{1080, 2340}));
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 60, 1080, 2200}));
  const Vector2 window = runtime_->Window()->WindowSize();
  EXPECT_NEAR(window.y / window.x, 2340.0f / 1080.0f, 0.01f) << "the window took the notched phone's shape";
}

}  // namespace
}  // namespace glimmer
