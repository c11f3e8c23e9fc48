#include "platform/camera/camera_platform.h"

namespace glimmer {

namespace {

// A device with no camera at all: permission is granted and the list of devices is empty.
class NoCameraPlatform : public CameraPlatform {
 public:
  std::vector<CameraDevice> Devices() override { return {}; }
  bool HasPermission() override { return true; }
  void RequestPermission() override {}
  std::unique_ptr<CameraCapture> CreateCapture(const CameraDevice*, int, int) override { return nullptr; }
};

CameraPlatform* current = nullptr;

}  // namespace

CameraPlatform& CameraPlatform::Current() {
  static NoCameraPlatform none;
  return current ? *current : none;
}

void CameraPlatform::SetCurrent(CameraPlatform* platform) { current = platform; }

}  // namespace glimmer
