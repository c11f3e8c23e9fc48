// The desktop camera through GStreamer: the test picture arrives converted and upright, and a
// camera that cannot be opened fails at once instead of hanging.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "platform/camera/gstreamer_camera.h"

namespace glimmer {
namespace {

using Clock = std::chrono::steady_clock;

// Updates until a frame came in or the time is up.
bool WaitForFrame(CameraCapture& capture, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  while (Clock::now() < until) {
    if (capture.Update()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(GStreamerCameraTest, TheSettingChoosesTheDevices) {
  EXPECT_EQ(ParseCameraSource("test"), CameraSource::Test);
  EXPECT_EQ(ParseCameraSource("Test"), std::nullopt);
  EXPECT_TRUE(GStreamerCameraPlatform(CameraSource::None).Devices().empty());
  const auto test = GStreamerCameraPlatform(CameraSource::Test).Devices();
  ASSERT_EQ(test.size(), 1u);
  EXPECT_EQ(test[0].name, GStreamerCameraPlatform::kTestDeviceName);
  // Without a camera of its own the machine still offers the test picture.
  EXPECT_FALSE(GStreamerCameraPlatform(CameraSource::Auto).Devices().empty());
}

TEST(GStreamerCameraTest, TheTestPictureArrivesAsRgbaFramesOfTheAskedSize) {
  GStreamerCameraPlatform platform(CameraSource::Test);
  const auto devices = platform.Devices();
  auto capture = platform.CreateCapture(&devices[0], 320, 240);
  ASSERT_TRUE(capture);
  EXPECT_LT(capture->Width(), 100);
  ASSERT_TRUE(capture->Play()) << capture->Error();
  ASSERT_TRUE(WaitForFrame(*capture, std::chrono::seconds(5)));
  EXPECT_EQ(capture->Width(), 320);
  EXPECT_EQ(capture->Height(), 240);
  EXPECT_EQ(capture->Texture()->Format(), PixelFormat::RGBA32);
  // The test picture's colour bars: many colours across the top rows, and the picture's rows
  // are the right way up (the bars are at the top, the dark strip at the bottom).
  std::set<std::uint32_t> colours;
  for (int x = 0; x < 320; x += 8) {
    const Color32 c = capture->Texture()->GetPixel(x, 200);
    colours.insert(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b);
  }
  EXPECT_GE(colours.size(), 6u);
  const Color32 topLeft = capture->Texture()->GetPixel(2, 200);
  EXPECT_TRUE(topLeft.r == topLeft.g && topLeft.g == topLeft.b && topLeft.r >= 180) << int(topLeft.r);
  EXPECT_NE(capture->Texture()->GetPixel(2, 5), topLeft);
  EXPECT_TRUE(WaitForFrame(*capture, std::chrono::seconds(2)));
  capture->Stop();
  EXPECT_FALSE(capture->IsPlaying());
  capture->Stop();
}

TEST(GStreamerCameraTest, ACameraThatCannotBeOpenedFailsAtOnce) {
  auto capture = MakeGStreamerCapture("/dev/glimmer-no-such-camera", 320, 240);
  const auto start = Clock::now();
  const bool playing = capture->Play();
  // Either refused at once or reported on the first updates.
  for (int i = 0; i < 100 && playing && !capture->Failed(); ++i) {
    capture->Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(capture->Failed());
  EXPECT_FALSE(capture->Error().empty());
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  EXPECT_LT(capture->Width(), 100);
  capture->Stop();
}

}  // namespace
}  // namespace glimmer
