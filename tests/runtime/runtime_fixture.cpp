/*
 * Gives each test its own runtime and empty scene, then turns what the test builds into pixels it
 * can compare. SetUp clears the global time and input state before UseProfile creates the pair.
 * Canvases and images go into that scene, Frame runs it and captures the renderer, and PixelAt
 * with NearColor checks single points of the capture.
 */
#include "runtime_fixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/time.h"
#include "platform/device/input.h"
#include "platform/device/screen.h"

namespace glimmer::testing {

void RuntimeFixture::SetUp() {
  Time::Reset();
  Input::Reset();
  UseProfile("phone");
}

void RuntimeFixture::UseProfile(const std::string& name) {
  // The scene goes before the runtime, as in TearDown, so its objects never outlive it. A second
  // call discards all that was built, and references returned earlier dangle.
  scene_.reset();
  runtime_.reset();
  RuntimeOptions options;
  options.profile = *DeviceProfile::Find(name);
  // GLIMMER_TEST_WINDOWED=1 (with a display) runs the same checks on the window's renderer.
  const char* windowed = std::getenv("GLIMMER_TEST_WINDOWED");
  const char* display = std::getenv("DISPLAY");
  // A window needs both variables: "1" with DISPLAY ":0" gives headless false, while "0" or an
  // empty DISPLAY stays headless.
  options.headless = !(windowed && *windowed == '1' && display && *display);
  options.vsync = false;
  std::string error;
  runtime_ = SdlRuntime::Create(options, &error);
  // On failure this returns from UseProfile alone, leaving scene_ null.
  ASSERT_NE(runtime_, nullptr) << error;
  scene_ = std::make_unique<Scene>();
}

void RuntimeFixture::TearDown() {
  scene_.reset();
  runtime_.reset();
  Input::Reset();
  Screen::Reset();
}

SceneObject& RuntimeFixture::AddScreenCanvas(const std::string& name, int sortingOrder) {
  SceneObject& object = scene_->CreateObject(name);
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  canvas.FitToScreen(Screen::width(), Screen::height());
  return object;
}

Image& RuntimeFixture::AddImage(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size,
                                Color color) {
  SceneObject& object = parent.CreateChild(name);
  object.Transform().localPosition = {position.x, position.y, 0};
  object.Transform().sizeDelta = size;
  Image& image = object.AddComponent<Image>();
  image.color = color;
  return image;
}

Picture RuntimeFixture::Frame(int frames) {
  // The fixed step keeps results independent of the machine's speed: two frames advance 1/30 s.
  // With zero, the capture is taken without running anything.
  for (int i = 0; i < frames; ++i) runtime_->RunFrame(*scene_, 1.0 / 60);
  return runtime_->renderer().Capture();
}

Color32 RuntimeFixture::PixelAt(const Picture& frame, Vector2 screenPoint) {
  // Flooring before the cast sends -0.5 to -1, where a bare cast would give column 0.
  return frame.GetPixel(static_cast<int>(std::floor(screenPoint.x)), static_cast<int>(std::floor(screenPoint.y)));
}

void RuntimeFixture::SaveForInspection(const Picture& frame, const std::string& name) const {
  // Screenshots for a person to look at, when asked for.
  const char* folder = std::getenv("GLIMMER_TEST_SCREENSHOTS");
  if (!folder || !*folder) return;
  std::filesystem::create_directories(folder);
  frame.SavePngFile(std::filesystem::path(folder) / (name + ".png"));
}

std::shared_ptr<Picture> SolidPicture(int width, int height, Color32 color, PixelFormat format) {
  auto picture = std::make_shared<Picture>(width, height, format);
  picture->Fill(color);
  picture->Apply();
  return picture;
}

bool IsNearColor(Color32 actual, Color32 expected, int tolerance) {
  // The channels widen to int before subtracting, so 0 - 2 is -2 and passes a tolerance of 3.
  return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance;
}

::testing::AssertionResult NearColor(Color32 actual, Color32 expected, int tolerance) {
  if (IsNearColor(actual, expected, tolerance)) return ::testing::AssertionSuccess();
  // Without the int casts, byte channels would print as characters.
  return ::testing::AssertionFailure() << "colour (" << int(actual.r) << ", " << int(actual.g) << ", "
                                       << int(actual.b) << ") expected (" << int(expected.r) << ", "
                                       << int(expected.g) << ", " << int(expected.b) << ")";
}

}  // namespace glimmer::testing
