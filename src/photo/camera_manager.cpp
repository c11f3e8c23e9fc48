/*
 * Runs the camera preview and makes the profile photo from it. TVOnOff leads through TVWithAuth,
 * which flips tvState, to StartCamera, which opens the capture and fades out the noise; OnFrame
 * then keeps the preview current while tvState is 1. TakeSnapshot goes through SaveImage to
 * PhotoFromFrame, and the result is both pasted into profileTexture and written to disk, where
 * OnCreate finds it at the next start. The routines share activeCameraTexture, which can be
 * replaced or released while one of them waits, so they check it again after waiting.
 */
#include "photo/camera_manager.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "book/book_position.h"
#include "game/sound_manager.h"
#include "photo/texture2d_rotate.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/camera_platform.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/aspect_ratio_fitter.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/picture_element.h"
#include "platform/ui/sprite.h"

namespace glimmer {

namespace {

// A capture narrower than this has not delivered its first frame yet.
constexpr int kFirstFrameWidth = 100;
// StartCamera takes ten such steps, so the whole fade lasts about 3 seconds.
constexpr double kFadeStepSeconds = 0.3;
// How long a snapshot waits for a camera that is on but has not shown a frame yet.
constexpr double kSnapshotFrameWaitSeconds = 2.0;

// The camera delivers frames by the wall clock, whatever the game's clock does.
double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Sums above 255 are capped before the cast, which could not hold them; fractions are cut off, so
// 238.9 becomes 238.
std::uint8_t Channel(double value) { return static_cast<std::uint8_t>(std::min(255.0, value)); }

}  // namespace

std::filesystem::path CameraManager::PhotoPath() { return AppPaths::PersistentDataPath() / kPhotoFile; }

void CameraManager::OnCreate() {
  if (image && !imageFitter) imageFitter = image->Object().GetComponent<AspectRatioFitter>();
  // RetriveTexture has already checked the size, so the stored photo fits the place PastePhoto
  // copies it to.
  if (std::optional<Picture> stored = RetriveTexture()) PastePhoto(*stored);
}

void CameraManager::OnEnable() {
  if (tvNoise) tvNoise->Object().SetActive(false);
  if (tvGlass) tvGlass->color = Color::White();
}

// Brings the television back to its off state, whatever was running.
void CameraManager::OnDisable() {
  SetButtonPicture(tvOn);
  tvState = 0;
  if (sManager) sManager->ForceStop();
  if (tvNoise) tvNoise->Object().SetActive(false);
  // This also ends a SaveImage that is still waiting for a frame, so that snapshot is dropped.
  StopAllRoutines();
  // The id is cleared with the routines, so that TVWithAuth does not later try to stop one that
  // has ended.
  startCameraRoutine_ = {};
  StopCapture();
}

void CameraManager::OnDestroy() { StopCapture(); }

void CameraManager::TVOnOff() { StartRoutine(TVWithAuth()); }

// Switches the television over, on if it was off and off if it was on. Without permission or
// without a camera it returns early and leaves tvState as it was.
Routine CameraManager::TVWithAuth() {
  co_await EndOfFrame();
  CameraPlatform& camera = CameraPlatform::Current();
  if (!camera.HasPermission()) {
    Log::Info("camera: asking for ", CameraPlatform::kPermission, "; press the camera button again once granted");
    camera.RequestPermission();
    co_return;
  }
  // The list is read anew at each switch; StartCamera and ToogleCam choose from it.
  devices = camera.Devices();
  if (devices.empty()) {
    Log::Info("camera: this device has no camera");
    co_return;
  }
  if (sManager) sManager->Play(SoundManager::SOUND_BUTTON_SELECTION);
  if (tvState == 1) {
    SetButtonPicture(tvOn);
    tvState = 0;
    if (sManager) sManager->ForceStop();
    if (tvNoise) tvNoise->Object().SetActive(false);
    if (tvGlass) tvGlass->color = Color::White();
    // A fade still under way would go on lowering the alpha of the glass that was just set back to
    // white.
    if (startCameraRoutine_) StopRoutine(startCameraRoutine_);
    startCameraRoutine_ = {};
    StopCapture();
  } else {
    SetButtonPicture(tvOff);
    tvState = 1;
    startCameraRoutine_ = StartRoutine(StartCamera());
  }
}

// Opens the capture, then fades noise, glass and sound together. The second device is preferred
// when it has a name; otherwise the platform gets null and the first device is taken as the active
// one. The fade runs even when no capture could be made.
Routine CameraManager::StartCamera() {
  if (!devices.empty()) {
    CameraPlatform& camera = CameraPlatform::Current();
    const bool second = devices.size() >= 2 && !devices[1].name.empty();
    // Another capture may still run after a quick off and on.
    StopCapture();
    activeCameraTexture = camera.CreateCapture(second ? &devices[1] : nullptr, kRequestedWidth, kRequestedHeight);
    // The device's facing decides the preview's mirroring.
    activeCameraDevice = second ? devices[1] : devices.front();
    if (activeCameraTexture) {
      activeCameraTexture->Play();
      if (image) {
        image->texture = activeCameraTexture->Texture();
        // Hidden until the first frame: a camera that is absent or busy shows the noise only.
        image->Object().SetActive(false);
      }
    }
  }
  if (sManager) sManager->Play(SoundManager::SOUND_TV_NOISE);
  if (tvNoise) tvNoise->Object().SetActive(true);
  for (int i = 1; i <= 10; ++i) {
    // Alpha goes from 0.9 at the first step down to 0 at the tenth.
    const float alpha = 1.0f - 0.1f * static_cast<float>(i);
    SetOverlayAlpha(alpha);
    // The clamp keeps rounding in the last step from giving a negative volume.
    if (sManager && sManager->sfx) sManager->sfx->volume = std::max(0.0f, alpha);
    co_await WaitSeconds(kFadeStepSeconds);
  }
  // The fade has run out, so there is nothing left for TVWithAuth to stop.
  startCameraRoutine_ = {};
}

// Takes in the newest camera frame and fits the preview to it. Rotation, mirroring and size are
// read again each time rather than once at the start, since they count only when real frames
// arrive.
void CameraManager::OnFrame() {
  if (tvState != 1 || !activeCameraTexture) return;
  activeCameraTexture->Update();
  if (activeCameraTexture->Width() < kFirstFrameWidth) return;
  if (image) {
    // The platform may have made a new picture for a new frame size.
    image->texture = activeCameraTexture->Texture();
    image->Object().SetActive(true);
    // 1. Upright.
    rotationVector.z = -static_cast<float>(activeCameraTexture->VideoRotationAngle());
    // A reported angle of 90 gives z = -90, which turns the preview back by the same amount.
    image->Object().Transform().localEulerAngles = rotationVector;
    // 2.
    if (imageFitter) {
      // The ratio is that of the unturned frame, as the rotation is applied to the object itself:
      // 320 x 240 gives about 1.33.
      imageFitter->aspectRatio =
          static_cast<float>(activeCameraTexture->Width()) / static_cast<float>(activeCameraTexture->Height());
    }
    // 3.
    image->uvRect = activeCameraTexture->VideoVerticallyMirrored() ? fixedRect : defaultRect;
  }
  // 4. A front camera moves like a mirror image.
  if (imageParent) imageParent->Transform().localScale = activeCameraDevice.isFrontFacing ? fixedScale : defaultScale;
}

// With the television off, the press only switches it on and takes no photo; a second press is
// needed for that.
void CameraManager::TakeSnapshot() {
  if (!BookPosition::BOOK_BUTTONS_READY) return;
  if (tvState == 0) {
    StartRoutine(TVWithAuth());
    return;
  }
  if (cFlash) cFlash->SetActive(true);
  StartRoutine(SaveImage());
}

// Takes the photo from the running capture, waiting up to kSnapshotFrameWaitSeconds if no real
// frame has come yet. It ends without a photo when the capture is gone, was replaced, failed or
// stayed too narrow.
Routine CameraManager::SaveImage() {
  co_await EndOfFrame();
  if (!activeCameraTexture) co_return;
  if (activeCameraTexture->Width() < kFirstFrameWidth && !activeCameraTexture->Failed()) {
    // Switched on a moment ago: take the first frame when it comes, but never wait for long.
    CameraCapture* capture = activeCameraTexture.get();
    const double until = WallSeconds() + kSnapshotFrameWaitSeconds;
    // The pointer comparison must stay first: StopCapture may have destroyed the capture during
    // the wait, and only a match allows capture to be dereferenced in the tests after it.
    co_await WaitUntil([this, capture, until] {
      return activeCameraTexture.get() != capture || capture->Width() >= kFirstFrameWidth || capture->Failed() ||
             WallSeconds() >= until;
    });
    // The television was switched off or changed camera meanwhile, so this snapshot no longer
    // applies.
    if (activeCameraTexture.get() != capture) co_return;
  }
  // Reached with no usable frame after a timeout or a failed capture.
  if (activeCameraTexture->Width() < kFirstFrameWidth) {
    Log::Warning("camera: no picture from the camera yet, so no photo was taken");
    co_return;
  }
  const Picture photo = PhotoFromFrame(*activeCameraTexture->Texture(), activeCameraTexture->VideoRotationAngle(),
                                       activeCameraTexture->VideoVerticallyMirrored());
  PastePhoto(photo);
  SaveTexture(photo);
}

// Works on a copy, so the live frame keeps its colours. The turns come before the scaling because
// a quarter turn swaps the sides: 320 x 240 becomes 240 x 320 and is then scaled to 138 x 100,
// while turning last would leave 100 x 138.
Picture CameraManager::PhotoFromFrame(const Picture& frame, int rotationAngle, bool verticallyMirrored) {
  // 1.
  Picture photo(frame.Width(), frame.Height(), PixelFormat::RGB24);
  photo.CopyBlockFrom(frame, 0, 0, frame.Width(), frame.Height(), 0, 0);
  // 2.
  ApplySepia(photo);
  // 3.
  const int turns = rotationAngle == 90 ? 1 : rotationAngle == 180 ? 2 : rotationAngle == 270 ? 3 : 0;
  // Each pass is one clockwise quarter turn, so 270 takes three; an angle other than 90, 180 or
  // 270 leaves the picture unturned.
  for (int t = 0; t < turns; ++t) photo = Texture2dRotate::rotateTexture(photo, false);
  // 4.
  photo = photo.Scaled(kPhotoWidth, kPhotoHeight);
  // 5.
  if (verticallyMirrored) photo = FlipTexture(photo);
  photo.Apply();
  return photo;
}

// Each new channel mixes all three old ones, so the pixel is read whole before it is written.
// White (255, 255, 255) becomes (255, 255, 238): red and green exceed 255 and are capped, blue is
// 0.937 * 255. Alpha is kept.
void CameraManager::ApplySepia(Picture& image) {
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const Color32 c = image.GetPixel(x, y);
      const double r = c.r, g = c.g, b = c.b;
      image.SetPixel(x, y,
                     {Channel(0.393 * r + 0.769 * g + 0.189 * b), Channel(0.349 * r + 0.686 * g + 0.168 * b),
                      Channel(0.272 * r + 0.534 * g + 0.131 * b), c.a});
    }
  }
}

// Mirrors left to right: in a row 138 wide, x = 0 goes to 137. It fills a second picture, since
// writing in place would overwrite pixels still to be read.
Picture CameraManager::FlipTexture(const Picture& image) {
  Picture flipped(image.Width(), image.Height(), image.Format());
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) flipped.SetPixel(image.Width() - 1 - x, y, image.GetPixel(x, y));
  }
  flipped.Apply();
  return flipped;
}

// A photo of 138 x 100 covers x 33 to 170 and y 113 to 212 of the page. Without a page picture
// nothing is pasted, but SaveImage still stores the photo.
void CameraManager::PastePhoto(const Picture& photo) {
  if (!profileTexture) return;
  profileTexture->CopyBlockFrom(photo, 0, 0, photo.Width(), photo.Height(), kPhotoX, kPhotoY);
  profileTexture->Apply();
}

// Gives the stored photo, or nothing when the file is missing, unreadable or of another size.
std::optional<Picture> CameraManager::RetriveTexture() {
  const std::filesystem::path path = PhotoPath();
  std::error_code ec;
  // With the error code, a failing check does not throw and counts as a missing file.
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  std::string error;
  std::optional<Picture> stored = Picture::LoadPngFile(path, &error);
  if (!stored) {
    Log::Warning("camera: the stored profile photo ", path.string(), " is damaged (", error, "); the frame stays empty");
    return std::nullopt;
  }
  // PastePhoto copies a picture at its full size, so another size would cover the wrong part of
  // the page.
  if (stored->Width() != kPhotoWidth || stored->Height() != kPhotoHeight) {
    Log::Warning("camera: the stored profile photo is ", stored->Width(), " x ", stored->Height(), ", not ",
                 kPhotoWidth, " x ", kPhotoHeight, "; the frame stays empty");
    return std::nullopt;
  }
  return stored;
}

// A failure is logged once until a save succeeds; success clears the flag, so a later failure is
// reported again.
void CameraManager::SaveTexture(const Picture& photo) {
  const std::filesystem::path path = PhotoPath();
  if (photo.SavePngFile(path)) {
    saveFailureReported_ = false;
    return;
  }
  if (!saveFailureReported_) {
    Log::Warning("camera: cannot store the profile photo in ", path.string(),
                 "; the book keeps it until the game ends");
    saveFailureReported_ = true;
  }
}

// Swaps between the first two devices and does nothing unless both have names, because the active
// one is recognised by its name.
void CameraManager::ToogleCam() {
  if (devices.size() < 2 || devices[0].name.empty() || devices[1].name.empty()) return;
  const bool onSecond = activeCameraDevice.name == devices[1].name;
  // The old capture is released before the new one is requested. This also hides the preview,
  // which OnFrame shows again at the first real frame.
  StopCapture();
  activeCameraDevice = onSecond ? devices[0] : devices[1];
  activeCameraTexture = CameraPlatform::Current().CreateCapture(&activeCameraDevice, kRequestedWidth, kRequestedHeight);
  if (!activeCameraTexture) return;
  activeCameraTexture->Play();
  if (image) image->texture = activeCameraTexture->Texture();
}

// May be called with no capture running, as OnDestroy does after OnDisable has already stopped it.
void CameraManager::StopCapture() {
  if (activeCameraTexture) activeCameraTexture->Stop();
  activeCameraTexture.reset();
  if (image) {
    // A stopped camera shows nothing; the photo on the page shows through the glass.
    image->texture = nullptr;
    image->Object().SetActive(false);
  }
}

void CameraManager::SetButtonPicture(const std::shared_ptr<Sprite>& sprite) {
  if (!tvOnOff || !sprite) return;
  if (Image* picture = tvOnOff->Object().GetComponent<Image>()) picture->sprite = sprite;
}

void CameraManager::SetOverlayAlpha(float alpha) {
  if (tvGlass) tvGlass->color = {1, 1, 1, alpha};
  if (tvNoise) tvNoise->color = {1, 1, 1, alpha};
}

}  // namespace glimmer
