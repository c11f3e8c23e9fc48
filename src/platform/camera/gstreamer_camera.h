#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "platform/camera/camera_platform.h"

namespace glimmer {

// Where the desktop takes its camera from (the `camera` setting).
enum class CameraSource {
  Auto,    // the machine's V4L2 cameras, or the test picture where there is none
  Device,  // only the machine's V4L2 cameras (none: the game has no camera)
  Test,    // only GStreamer's test picture
  None,    // no camera at all
};
std::optional<CameraSource> ParseCameraSource(std::string_view text);

// The desktop's camera through GStreamer: v4l2src for real cameras, videotestsrc for the test
// picture, both converted to RGBA and scaled by GStreamer on its own streaming thread.
class GStreamerCameraPlatform : public CameraPlatform {
 public:
  explicit GStreamerCameraPlatform(CameraSource source) : source_(source) {}

  std::vector<CameraDevice> Devices() override;
  // A desktop asks no runtime permission.
  bool HasPermission() override { return true; }
  void RequestPermission() override {}
  std::unique_ptr<CameraCapture> CreateCapture(const CameraDevice* device, int width, int height) override;

  static constexpr const char* kTestDeviceName = "Test picture";

 private:
  CameraSource source_;
};

// A GStreamer capture of one source; `v4l2Device` empty means the test picture.
std::unique_ptr<CameraCapture> MakeGStreamerCapture(std::string v4l2Device, int width, int height);

}  // namespace glimmer
