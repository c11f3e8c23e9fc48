#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/camera/camera_capture.h"
#include "platform/camera/camera_device.h"
#include "platform/core/component.h"
#include "platform/core/math_types.h"
#include "platform/core/routine.h"
#include "platform/graphics/picture.h"

namespace glimmer {

class AspectRatioFitter;
class Button;
class Image;
class PictureElement;
class SceneObject;
class SoundManager;
struct Sprite;

// The television on the book's profile page: switches the camera on and off with a fade of
// noise and glass, shows the live preview upright, and turns a snapshot into the sepia profile
// photo that the page shows and the device keeps.
class CameraManager : public Component {
 public:
  // The stored photo's file in the data directory, and its size.
  static constexpr const char* kPhotoFile = "bookProfileImage";
  static constexpr int kPhotoWidth = 138;
  static constexpr int kPhotoHeight = 100;
  // Where the photo sits in the profile page picture (from its lower-left corner).
  static constexpr int kPhotoX = 33;
  static constexpr int kPhotoY = 113;
  static constexpr int kRequestedWidth = 320;
  static constexpr int kRequestedHeight = 240;

  SoundManager* sManager = nullptr;
  SceneObject* cFlash = nullptr;
  std::shared_ptr<Picture> profileTexture;
  std::unique_ptr<CameraCapture> activeCameraTexture;
  std::vector<CameraDevice> devices;
  CameraDevice activeCameraDevice;
  PictureElement* image = nullptr;
  SceneObject* imageParent = nullptr;
  AspectRatioFitter* imageFitter = nullptr;
  Vector3 rotationVector{0, 0, 0};
  Rect defaultRect{0, 0, 1, 1};
  Rect fixedRect{0, 1, 1, -1};
  Vector3 defaultScale{1, 1, 1};
  Vector3 fixedScale{-1, 1, 1};
  Button* tvOnOff = nullptr;
  std::shared_ptr<Sprite> tvOn;
  std::shared_ptr<Sprite> tvOff;
  int tvState = 0;
  Image* tvNoise = nullptr;
  Image* tvGlass = nullptr;

  void TVOnOff();
  void TakeSnapshot();
  void ToogleCam();
  std::optional<Picture> RetriveTexture();
  void SaveTexture(const Picture& image);
  static Picture FlipTexture(const Picture& image);
  // The photo's sepia tone, in place.
  static void ApplySepia(Picture& image);
  // The capture's frame as the photo: sepia, upright, 138 x 100, mirrored where the capture is.
  static Picture PhotoFromFrame(const Picture& frame, int rotationAngle, bool verticallyMirrored);

  static std::filesystem::path PhotoPath();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  Routine TVWithAuth();
  Routine StartCamera();
  Routine SaveImage();
  void PastePhoto(const Picture& photo);
  void StopCapture();
  void SetButtonPicture(const std::shared_ptr<Sprite>& sprite);
  void SetOverlayAlpha(float alpha);

  RoutineId startCameraRoutine_;
  // A data directory that refused the photo says so once a run.
  bool saveFailureReported_ = false;
};

}  // namespace glimmer
