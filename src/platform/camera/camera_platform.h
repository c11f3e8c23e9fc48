#pragma once

#include <memory>
#include <vector>

#include "platform/camera/camera_capture.h"
#include "platform/camera/camera_device.h"

namespace glimmer {

// The platform's camera: its devices, the runtime permission and captures. The program sets
// the one it uses at start-up (the desktop's is GStreamer); tests set doubles.
class CameraPlatform {
 public:
  // The runtime permission the platform asks for.
  static constexpr const char* kPermission = "android.permission.CAMERA";

  virtual ~CameraPlatform() = default;

  virtual std::vector<CameraDevice> Devices() = 0;
  virtual bool HasPermission() = 0;
  // Shows the platform's permission prompt; the answer shows in a later HasPermission().
  virtual void RequestPermission() = 0;
  // A capture of `device`, or of the platform's default camera when it is null, asking for
  // width x height frames.
  virtual std::unique_ptr<CameraCapture> CreateCapture(const CameraDevice* device, int width, int height) = 0;

  // The camera in use; a platform without cameras until one is set.
  static CameraPlatform& Current();
  // Not owned; null goes back to the platform without cameras.
  static void SetCurrent(CameraPlatform* platform);
};

}  // namespace glimmer
