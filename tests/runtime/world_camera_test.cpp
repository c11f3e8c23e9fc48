#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/device/input.h"
#include "platform/ui/button.h"
#include "platform/ui/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/picture_element.h"
#include "platform/ui/pointer_click_handler.h"
#include "runtime_fixture.h"

namespace glimmer {
namespace {

using testing::kBlack;
using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::kWhite;
using testing::NearColor;
using testing::SolidPicture;
using testing::ToColor;

class CountingHandler : public PointerClickHandler {
 public:
  void OnPointerClick(Vector2) override { ++clicks; }
  int clicks = 0;
};

// A level picture on a world canvas, seen through a camera whose viewport is the middle half of
// a 1080 x 1920 screen: 96 pixels per world unit, the world origin at pixel (540, 960).
class WorldCameraTest : public testing::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    SceneObject& cameraObject = scene_->CreateObject("diffCamera");
    camera_ = &cameraObject.AddComponent<Camera>();
    camera_->orthographicSize = 5;
    camera_->viewport = {0, 0.25f, 1, 0.5f};

    SceneObject& world = scene_->CreateObject("World");
    world.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
    world.Transform().sizeDelta = {20, 20};
    SceneObject& pictureObject = world.CreateChild("picture");
    pictureObject.Transform().sizeDelta = {20, 20};
    auto& picture = pictureObject.AddComponent<PictureElement>();
    picture.texture = SolidPicture(32, 32, kRed, PixelFormat::RGB24);
    handler_ = &pictureObject.AddComponent<CountingHandler>();

    SceneObject& targetObject = pictureObject.CreateChild("target");
    targetObject.Transform().localPosition = {2, 1, 0};
    targetObject.Transform().sizeDelta = {1, 1};
    auto& image = targetObject.AddComponent<Image>();
    image.color = ToColor(kWhite);
    target_ = &targetObject.AddComponent<Button>();
    target_->targetGraphic = &image;
    target_->AddListener([this] { ++targetClicks_; });
  }

  Camera* camera_ = nullptr;
  CountingHandler* handler_ = nullptr;
  Button* target_ = nullptr;
  int targetClicks_ = 0;
};

TEST_F(WorldCameraTest, PictureAppearsOnlyInsideTheViewportBand) {
  const Picture frame = Frame();
  SaveForInspection(frame, "viewport_band");
  EXPECT_TRUE(NearColor(PixelAt(frame, {540, 960}), kRed));
  EXPECT_TRUE(NearColor(PixelAt(frame, {10, 481}), kRed));
  EXPECT_TRUE(NearColor(PixelAt(frame, {1070, 1438}), kRed));
  EXPECT_TRUE(NearColor(PixelAt(frame, {540, 478}), kBlack));
  EXPECT_TRUE(NearColor(PixelAt(frame, {540, 1442}), kBlack));
  EXPECT_TRUE(NearColor(PixelAt(frame, {540 + 2 * 96, 960 + 96}), kWhite));
  EXPECT_TRUE(NearColor(PixelAt(frame, {540 + 2 * 96 + 52, 960 + 96}), kRed));
}

TEST_F(WorldCameraTest, TapsInsideTheBandReachTheRightTarget) {
  Input::InjectTap({540 + 2 * 96 + 40, 960 + 96 - 40});
  Frame(3);
  EXPECT_EQ(targetClicks_, 1);
  EXPECT_EQ(handler_->clicks, 0);

  Input::InjectTap({540, 960});
  Frame(3);
  EXPECT_EQ(handler_->clicks, 1);

  // The picture reaches below the band in the world, but the camera does not show it there.
  Input::InjectTap({540, 470});
  Frame(3);
  EXPECT_EQ(handler_->clicks, 1);
  EXPECT_EQ(targetClicks_, 1);
}

TEST_F(WorldCameraTest, CameraPlacementMovesWhatItShows) {
  camera_->Object().Transform().localPosition = {2, 1, 0};
  const Picture frame = Frame();
  EXPECT_TRUE(NearColor(PixelAt(frame, {540, 960}), kWhite));
  EXPECT_TRUE(NearColor(PixelAt(frame, {540 + 60, 960}), kRed));
}

TEST_F(WorldCameraTest, CameraScreenPointToLocalPointAgreesWithTheDrawing) {
  // Make the target's frame non-trivial: scaled, turned, and seen off-centre.
  SceneObject& targetObject = target_->Object();
  targetObject.Transform().localEulerAngles = {0, 0, 30};
  targetObject.Transform().localScale = {1.5f, 0.8f, 1};
  targetObject.Transform().pivot = {0.2f, 0.7f};
  camera_->Object().Transform().localPosition = {0.7f, -0.3f, 0};
  camera_->orthographicSize = 4;

  const Picture frame = Frame();
  SaveForInspection(frame, "turned_target");
  const RectTransform& rect = targetObject.Transform();
  const Rect local = rect.LocalRect();
  // A pixel is white exactly when its centre lies in the target's rectangle, up to the width
  // of a pixel along the edges.
  const float pixelInLocalUnits = 2 * camera_->orthographicSize / camera_->PixelRect().height / 0.8f;
  // Every pixel around the target, which spans about 190 x 130 pixels here.
  const Vector2 around = camera_->WorldToScreenPoint(rect.WorldPosition());
  int inside = 0, checked = 0;
  std::vector<Vector2> drawn;
  for (int y = static_cast<int>(around.y) - 200; y < around.y + 200; ++y) {
    for (int x = static_cast<int>(around.x) - 200; x < around.x + 200; ++x) {
      const bool white = testing::IsNearColor(frame.GetPixel(x, y), kWhite, 8);
      Vector2 p;
      ASSERT_TRUE(camera_->ScreenPointToLocalPointInRectangle(rect, {x + 0.5f, y + 0.5f}, p));
      const float outsideBy = std::max({local.x - p.x, p.x - (local.x + local.width), local.y - p.y,
                                        p.y - (local.y + local.height)});
      if (std::fabs(outsideBy) <= 1.5f * pixelInLocalUnits) continue;  // an edge pixel
      ++checked;
      EXPECT_EQ(white, outsideBy < 0) << "pixel " << x << ", " << y;
      if (white) {
        ++inside;
        drawn.push_back({x + 0.5f, y + 0.5f});
      }
    }
  }
  EXPECT_GT(inside, 10000);
  EXPECT_GT(checked, 150000);

  // And a tap on any drawn pixel of it hits it.
  for (const Vector2 point : {drawn.front(), drawn[drawn.size() / 2], drawn.back()}) {
    EXPECT_TRUE(runtime_->Events(*scene_).TargetAt(point).button == target_);
  }
}

TEST_F(WorldCameraTest, CamerasStackByDepthAndCullByLayer) {
  // A second world canvas on layer 5, seen only by a camera over the upper half of the screen.
  SceneObject& overlay = scene_->CreateObject("Overlay");
  overlay.SetLayer(5);
  overlay.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
  overlay.Transform().sizeDelta = {4, 4};
  SceneObject& square = overlay.CreateChild("square");
  square.Transform().sizeDelta = {4, 4};
  square.AddComponent<Image>().color = ToColor(kGreen);
  SceneObject& topObject = scene_->CreateObject("topCamera");
  Camera& top = topObject.AddComponent<Camera>();
  top.viewport = {0, 0.5f, 1, 0.5f};
  top.orthographicSize = 5;
  top.depth = 1;
  top.cullingMask = 1u << 5;
  top.clearBackground = true;
  top.backgroundColor = ToColor(kBlue);
  camera_->cullingMask = ~(1u << 5);

  const Picture frame = Frame();
  SaveForInspection(frame, "two_cameras");
  EXPECT_TRUE(NearColor(PixelAt(frame, {540, 1440}), kGreen));   // centre of the upper camera
  EXPECT_TRUE(NearColor(PixelAt(frame, {100, 1300}), kBlue));    // its cleared background
  EXPECT_TRUE(NearColor(PixelAt(frame, {540, 700}), kRed));      // the lower camera's picture
  EXPECT_TRUE(NearColor(PixelAt(frame, {540, 960 - 60}), kRed)); // no green below the seam
  EXPECT_TRUE(NearColor(PixelAt(frame, {540, 1800}), kBlue));    // above the lower viewport

  // Taps follow the same stacking: the upper camera's square first, then the lower picture.
  EXPECT_EQ(runtime_->Events(*scene_).Raycast({540, 1440})->graphic, square.GetComponent<Image>());
  // The upper camera's cleared background hides the picture there, for taps too.
  EXPECT_FALSE(runtime_->Events(*scene_).Raycast({540, 1000}));
  EXPECT_EQ(runtime_->Events(*scene_).TargetAt({540, 900}).clickHandler, handler_);
}

TEST_F(WorldCameraTest, ScreenCanvasesCoverWorldContentForDrawingAndTaps) {
  SceneObject& canvas = AddScreenCanvas("Canvas");
  Image& bar = AddImage(canvas, "bar", {0, 0}, {600, 20}, ToColor(kBlue));
  const Picture frame = Frame();
  EXPECT_TRUE(NearColor(PixelAt(frame, {540, 960}), kBlue));
  EXPECT_EQ(runtime_->Events(*scene_).Raycast({540, 960})->graphic, &bar);
  Input::InjectTap({540, 960});
  Frame(3);
  EXPECT_EQ(handler_->clicks, 0);
}

}  // namespace
}  // namespace glimmer
