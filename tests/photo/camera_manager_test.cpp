// The television on a scene of its own, with a camera platform double: the permission path,
// the devices, the preview's turning and mirroring, snapshots and the stored photo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "book/book_position.h"
#include "photo/camera_manager.h"
#include "platform/camera/camera_platform.h"
#include "platform/core/app_paths.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/aspect_ratio_fitter.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/picture_element.h"
#include "platform/ui/sprite.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;

// The settings a fake camera plays back. Each capture takes its own copy when it is created, so a
// test has to change the script before the television is switched on; later changes reach only
// captures created afterwards.
struct CaptureScript {
  int rotation = 0;
  bool mirrored = false;
  bool refuseToStart = false;  // a busy camera
  bool deliversFrames = true;
  Color32 colour{200, 100, 50, 255};
};

class FakeCapture : public CameraCapture {
 public:
  // The texture starts at 16 x 16 and gets the real size with the first frame, so a texture that
  // is still small means no frame has come in yet.
  explicit FakeCapture(CaptureScript script) : script_(script), texture_(std::make_shared<Picture>(16, 16)) {}
  // A refusal leaves the failed flag set for the life of the capture, and playing_ stays false, so
  // Update delivers nothing afterwards.
  bool Play() override {
    if (script_.refuseToStart) {
      failed_ = true;
      return false;
    }
    playing_ = true;
    return true;
  }
  void Stop() override { playing_ = false; }
  bool IsPlaying() const override { return playing_; }
  bool Failed() const override { return failed_; }
  std::string Error() const override { return failed_ ? "busy" : ""; }
  // Returns true only when a frame was delivered. The first frame replaces the texture object, so
  // a pointer taken before it still shows the 16 x 16 picture; later frames are painted into the
  // same 320 x 240 one.
  bool Update() override {
    if (!playing_ || !script_.deliversFrames) return false;
    if (texture_->Width() != 320) texture_ = std::make_shared<Picture>(320, 240);
    texture_->Fill(script_.colour);
    ++frames_;
    return true;
  }
  const std::shared_ptr<Picture>& Texture() const override { return texture_; }
  int VideoRotationAngle() const override { return script_.rotation; }
  bool VideoVerticallyMirrored() const override { return script_.mirrored; }
  long FramesTaken() const override { return frames_; }

 private:
  CaptureScript script_;
  std::shared_ptr<Picture> texture_;
  bool playing_ = false;
  bool failed_ = false;
  long frames_ = 0;
};

class FakeCameraPlatform : public CameraPlatform {
 public:
  std::vector<CameraDevice> devices{{"back", false, "b"}};
  bool granted = true;
  int permissionRequests = 0;
  CaptureScript script;
  // Grows with every capture created and is not cleared between scenes, so a test that builds
  // twice sees both starts in order.
  std::vector<std::string> capturedFrom;  // "default" or the device's name

  std::vector<CameraDevice> Devices() override { return devices; }
  bool HasPermission() override { return granted; }
  // Only counts the request. The answer stays with the test, which sets granted itself.
  void RequestPermission() override { ++permissionRequests; }
  // A null device stands for the default camera and is recorded under that name. The size checks
  // run for every capture, so a request for anything but 320 x 240 fails whichever test made it.
  std::unique_ptr<CameraCapture> CreateCapture(const CameraDevice* device, int width, int height) override {
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    capturedFrom.push_back(device ? device->name : "default");
    return std::make_unique<FakeCapture>(script);
  }
};

class CameraManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    root_ = fs::temp_directory_path() / ("glimmer-camera-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_);
    AppPaths::SetPersistentDataPath(root_);
    CameraPlatform::SetCurrent(&platform_);
    BookPosition::BOOK_BUTTONS_READY = true;
    // The fixture owns the profile page, not the scene, so it outlives a rebuild and a test can
    // repaint it between two starts. Plain paper colour marks every pixel that no photo has
    // touched.
    profile_ = std::make_shared<Picture>(206, 256, PixelFormat::RGB24);
    profile_->Fill(kPaper);
  }
  void TearDown() override {
    // The scene goes first, while the camera platform and the data directory its components use
    // are still in place.
    scene_.reset();
    CameraPlatform::SetCurrent(nullptr);
    BookPosition::BOOK_BUTTONS_READY = false;
    AppPaths::SetPersistentDataPath(".");
    std::error_code ec;
    // One test takes the write permission away, and a directory's entries cannot be removed
    // without it, so it is given back before the removal. The error code keeps a failed cleanup
    // from throwing.
    fs::permissions(root_, fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }

  // The television as the book builds it, started.
  CameraManager& Build() {
    // Replaces the scene of an earlier call, so the manager returned by that call must not be used
    // any more.
    scene_ = std::make_unique<Scene>();
    SceneObject& tv = scene_->CreateObject("tv");
    SceneObject& parent = scene_->CreateObject("previewParent", &tv);
    SceneObject& preview = scene_->CreateObject("preview", &parent);
    preview.AddComponent<AspectRatioFitter>();
    SceneObject& noise = scene_->CreateObject("tvNoise", &tv);
    SceneObject& glass = scene_->CreateObject("tvGlass", &tv);
    SceneObject& button = scene_->CreateObject("tvOnOff", &tv);
    SceneObject& flash = scene_->CreateObject("flash");
    // The flash starts hidden, so finding it active later proves that a snapshot was taken.
    flash.SetActive(false);
    CameraManager& manager = tv.AddComponent<CameraManager>();
    manager.image = &preview.AddComponent<PictureElement>();
    manager.imageParent = &parent;
    manager.tvNoise = &noise.AddComponent<Image>();
    manager.tvGlass = &glass.AddComponent<Image>();
    button.AddComponent<Image>();
    manager.tvOnOff = &button.AddComponent<Button>();
    manager.tvOn = Sprite::FromPicture(std::make_shared<Picture>(2, 2));
    manager.tvOff = Sprite::FromPicture(std::make_shared<Picture>(2, 2));
    manager.cFlash = &flash;
    manager.profileTexture = profile_;
    // The manager's fields are all filled in before the start. A stored photo is on the profile
    // page by the time the single frame below is over.
    scene_->Start();
    Frames(1);
    return manager;
  }
  // Advances game time by a sixtieth of a second per tick without waiting, so 60 frames are one
  // second for the fades but almost nothing on the wall clock.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene_->Tick(1.0 / 60);
  }
  // Uses the same toggle as the button, so calling it on a running television would switch it off.
  void SwitchOn(CameraManager& manager) {
    manager.TVOnOff();
    Frames(3);
  }
  // A pixel five columns and rows inside the photo's block: paper colour means that no photo was
  // pasted.
  Color32 PhotoPixel() const { return profile_->GetPixel(CameraManager::kPhotoX + 5, CameraManager::kPhotoY + 5); }
  // The stored colour differs from both the paper and the sepia of the fake camera, so a wrongly
  // accepted file would show in PhotoPixel.
  void WriteStoredPhoto(int width, int height) {
    Picture stored(width, height, PixelFormat::RGB24);
    stored.Fill({10, 20, 30, 255});
    ASSERT_TRUE(stored.SavePngFile(root_ / CameraManager::kPhotoFile));
  }

  static constexpr Color32 kPaper{240, 230, 200, 255};
  FakeCameraPlatform platform_;
  fs::path root_;
  std::shared_ptr<Picture> profile_;
  std::unique_ptr<Scene> scene_;
};

TEST_F(CameraManagerTest, ThePreviewIsTurnedUprightAndMirroredAsTheTableSays) {
  struct Case {
    int rotation;
    bool mirrored;
    bool frontFacing;
    float z;
    Rect uv;
    float scaleX;
  };
  // The flipped rectangle starts at 1 and has height -1, so the picture is read from the far edge
  // back to 0, which turns it over vertically.
  const Rect normal{0, 0, 1, 1}, flipped{0, 1, 1, -1};
  // The three effects are independent: rotation gives the negative z angle, the mirrored flag the
  // uv rectangle, and a front camera the x scale. So {90, true, true} gives -90, the flipped
  // rectangle and -1.
  const Case cases[] = {
      {0, false, false, 0, normal, 1},      {90, false, false, -90, normal, 1},  {180, true, false, -180, flipped, 1},
      {270, false, true, -270, normal, -1}, {90, true, true, -90, flipped, -1},
  };
  for (const Case& c : cases) {
    platform_.devices = {{"only", c.frontFacing, "o"}};
    platform_.script.rotation = c.rotation;
    platform_.script.mirrored = c.mirrored;
    CameraManager& manager = Build();
    SwitchOn(manager);
    ASSERT_EQ(manager.tvState, 1);
    const auto& preview = manager.image->Object();
    EXPECT_TRUE(preview.ActiveSelf());
    // Compared exactly, so 270 must give -270 and not the equal turn of 90.
    EXPECT_EQ(preview.Transform().localEulerAngles.z, c.z) << "rotation " << c.rotation;
    EXPECT_EQ(manager.image->uvRect.y, c.uv.y) << "mirrored " << c.mirrored;
    EXPECT_EQ(manager.image->uvRect.height, c.uv.height) << "mirrored " << c.mirrored;
    EXPECT_EQ(manager.imageParent->Transform().localScale.x, c.scaleX) << "front " << c.frontFacing;
    // The ratio stays 320 / 240, about 1.33, for quarter turns as well; it is not swapped to 240 /
    // 320.
    EXPECT_FLOAT_EQ(manager.imageFitter->aspectRatio, 320.0f / 240.0f);
  }
}

TEST_F(CameraManagerTest, TheCameraStartsOnTheSecondDeviceWhenThereAreTwoElseOnTheDefault) {
  CameraManager& one = Build();
  SwitchOn(one);
  platform_.devices = {{"back", false, "b"}, {"front", true, "f"}};
  CameraManager& two = Build();
  SwitchOn(two);
  EXPECT_EQ(platform_.capturedFrom, (std::vector<std::string>{"default", "front"}));
  EXPECT_TRUE(two.activeCameraDevice.isFrontFacing);
  // The switch control goes to the other device and back.
  two.ToogleCam();
  // No frame runs between the two calls, so each one has to create its capture before it returns.
  two.ToogleCam();
  EXPECT_EQ(platform_.capturedFrom, (std::vector<std::string>{"default", "front", "back", "front"}));
}

TEST_F(CameraManagerTest, WithoutPermissionOrCameraThePressOnlyAsksOrDoesNothing) {
  platform_.granted = false;
  CameraManager& manager = Build();
  SwitchOn(manager);
  EXPECT_EQ(platform_.permissionRequests, 1);
  EXPECT_EQ(manager.tvState, 0);
  EXPECT_TRUE(platform_.capturedFrom.empty());
  // Granted, the next press switches on.
  platform_.granted = true;
  SwitchOn(manager);
  EXPECT_EQ(manager.tvState, 1);

  // Permission is still granted here, so the missing device alone keeps the television off.
  platform_.devices.clear();
  CameraManager& none = Build();
  SwitchOn(none);
  EXPECT_EQ(none.tvState, 0);
  EXPECT_FALSE(none.tvNoise->Object().ActiveSelf());
}

TEST_F(CameraManagerTest, SwitchingOnFadesNoiseAndGlassAwayAndOffStopsTheCapture) {
  CameraManager& manager = Build();
  SwitchOn(manager);
  EXPECT_TRUE(manager.tvNoise->Object().ActiveSelf());
  // The glass is still at 0.9 after three frames, so its fade has not visibly begun.
  EXPECT_NEAR(manager.tvGlass->color.a, 0.9f, 1e-4);
  // 190 frames are about 3.17 seconds of game time, enough for both fades to end.
  Frames(60 * 3 + 10);
  EXPECT_NEAR(manager.tvGlass->color.a, 0.0f, 1e-4);
  EXPECT_NEAR(manager.tvNoise->color.a, 0.0f, 1e-4);
  manager.TVOnOff();
  Frames(2);
  EXPECT_EQ(manager.tvState, 0);
  EXPECT_EQ(manager.activeCameraTexture, nullptr);
  EXPECT_FALSE(manager.tvNoise->Object().ActiveSelf());
  // Switching off restores the glass to full opacity, not to the 0.9 it had just after switching
  // on.
  EXPECT_EQ(manager.tvGlass->color.a, 1.0f);
  EXPECT_FALSE(manager.image->Object().ActiveSelf());
}

TEST_F(CameraManagerTest, ASnapshotWhileOffOnlySwitchesTheCameraOn) {
  CameraManager& manager = Build();
  manager.TakeSnapshot();
  Frames(3);
  EXPECT_EQ(manager.tvState, 1);
  EXPECT_FALSE(manager.cFlash->ActiveSelf());
  EXPECT_FALSE(fs::exists(root_ / CameraManager::kPhotoFile));
  EXPECT_EQ(PhotoPixel(), kPaper);
}

TEST_F(CameraManagerTest, ASnapshotIsPastedIntoTheProfileAndStoredAsA138By100Png) {
  CameraManager& manager = Build();
  SwitchOn(manager);
  manager.TakeSnapshot();
  // Checked before any frame runs: the flash appears within the call itself, while the paste and
  // the file are checked two frames later.
  EXPECT_TRUE(manager.cFlash->ActiveSelf());
  Frames(2);
  // Sepia of (200, 100, 50): 164.95, 146.8, 114.35, each truncated.
  const Color32 sepia{164, 146, 114, 255};
  EXPECT_EQ(PhotoPixel(), sepia);
  // Only the photo's block changed.
  EXPECT_EQ(profile_->GetPixel(CameraManager::kPhotoX - 1, CameraManager::kPhotoY), kPaper);
  // The block covers columns 0 to 137 and rows 0 to 99 from its corner, so column 138 is the first
  // one outside it, here in the top row. The check above does the same on the left side.
  EXPECT_EQ(profile_->GetPixel(CameraManager::kPhotoX + 138, CameraManager::kPhotoY + 99), kPaper);
  const auto stored = Picture::LoadPngFile(root_ / CameraManager::kPhotoFile);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Width(), 138);
  EXPECT_EQ(stored->Height(), 100);
  EXPECT_EQ(stored->GetPixel(70, 50), sepia);

  // The next start shows it again.
  profile_->Fill(kPaper);
  // The page was painted over and no snapshot follows, so the sepia can only come from the file.
  Build();
  EXPECT_EQ(PhotoPixel(), sepia);
}

TEST_F(CameraManagerTest, AStoredPhotoThatIsDamagedOrOfTheWrongSizeIsIgnoredAndReplaced) {
  const auto damaged = [this] { std::ofstream(root_ / CameraManager::kPhotoFile) << "\x89PNG not really"; };
  // One column too wide and the right height, so a near miss must be refused too.
  const auto wrongSize = [this] { WriteStoredPhoto(139, 100); };
  for (const auto& spoil : {std::function<void()>(damaged), std::function<void()>(wrongSize)}) {
    spoil();
    // The previous round left its photo on the shared page, which would hide whether the spoiled
    // file was ignored.
    profile_->Fill(kPaper);
    CameraManager& manager = Build();
    EXPECT_EQ(PhotoPixel(), kPaper);
    SwitchOn(manager);
    manager.TakeSnapshot();
    Frames(2);
    const auto stored = Picture::LoadPngFile(root_ / CameraManager::kPhotoFile);
    ASSERT_TRUE(stored);
    // A width of 138 shows that the 139-wide file was overwritten and not kept.
    EXPECT_EQ(stored->Width(), 138);
    EXPECT_EQ(stored->Height(), 100);
  }
}

TEST_F(CameraManagerTest, AnUnwritableDataDirectoryKeepsThePhotoForTheRunAndSaysSoOnce) {
  if (geteuid() == 0) {
    // Root writes anywhere: point the data directory into a plain file instead.
    std::ofstream(root_ / "file") << "x";
    // Nothing can be created below a plain file, so storing fails even for root, whom permission
    // bits do not stop.
    AppPaths::SetPersistentDataPath(root_ / "file");
  } else {
    // Reading and entering the directory still work; only creating files in it fails.
    fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec);
  }
  CameraManager& manager = Build();
  SwitchOn(manager);
  ::testing::internal::CaptureStderr();
  // Two shots, so that the second failure can be seen to stay silent.
  for (int shot = 0; shot < 2; ++shot) {
    manager.TakeSnapshot();
    Frames(2);
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  // The photo reaches the page although it could not be stored.
  EXPECT_NE(PhotoPixel(), kPaper);
  const std::string message = "cannot store the profile photo";
  const auto first = said.find(message);
  ASSERT_NE(first, std::string::npos) << said;
  EXPECT_EQ(said.find(message, first + 1), std::string::npos) << said;
}

TEST_F(CameraManagerTest, ABusyCameraShowsOnlyNoiseAndASnapshotTakesNothing) {
  platform_.script.refuseToStart = true;
  CameraManager& manager = Build();
  SwitchOn(manager);
  // The television counts as on even though the capture refused to play; only the preview stays
  // hidden.
  EXPECT_EQ(manager.tvState, 1);
  EXPECT_FALSE(manager.image->Object().ActiveSelf());
  manager.TakeSnapshot();
  Frames(3);
  EXPECT_EQ(PhotoPixel(), kPaper);
  EXPECT_FALSE(fs::exists(root_ / CameraManager::kPhotoFile));
}

TEST_F(CameraManagerTest, ACameraWithoutFramesGivesUpOnTheSnapshotInsteadOfHanging) {
  // Play succeeds here, unlike with the busy camera, but Update keeps returning false, so the
  // snapshot has no frame to use.
  platform_.script.deliversFrames = false;
  CameraManager& manager = Build();
  SwitchOn(manager);
  manager.TakeSnapshot();
  // The wait is bounded by the wall clock.
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2300)) Frames(1);
  Frames(2);
  EXPECT_EQ(PhotoPixel(), kPaper);
  EXPECT_FALSE(fs::exists(root_ / CameraManager::kPhotoFile));
}

}  // namespace
}  // namespace glimmer
