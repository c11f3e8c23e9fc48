// The safe-area component on a small canvas of its own: anchors, the screen watch, the shared
// reference resolution and camera.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/device/screen.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/edge_anchor.h"
#include "presentation/notched_devices_support.h"
#include "presentation/notch_color_changer.h"
#include "platform/ui/image.h"

namespace glimmer {
namespace {

// Each test builds a tiny scene, changes the static Screen, then runs a frame so that the helpers
// can notice the change. Helper list, event listeners, orientation flag and Screen are static and
// outlive a test, so set-up and tear-down both deal with shared state.
class NotchedDevicesSupportTest : public ::testing::Test {
 protected:
  void SetUp() override { NotchedDevicesSupport::ResetShared(); }
  // The scene goes first, so its helpers are destroyed before the shared state they use is reset.
  // The screen is reset last, so a size set here does not leak into the next test.
  void TearDown() override {
    scene_.reset();
    NotchedDevicesSupport::ResetShared();
    Screen::Reset();
  }

  // A canvas with one panel; the panel has a "SafeArea" child unless told otherwise.
  NotchedDevicesSupport& Build(bool withSafeArea = true) {
    scene_ = std::make_unique<Scene>();
    SceneObject& root = scene_->CreateObject("Canvas");
    root.AddComponent<Canvas>().FitToScreen(Screen::width(), Screen::height());
    root.AddComponent<NotchedDevicesSupport>();
    panel_ = &root.CreateChild("panel");
    panel_->Transform().Stretch();
    if (withSafeArea) {
      safe_ = &panel_->CreateChild("SafeArea");
      safe_->Transform().Stretch();
    }
    NotchedDevicesSupport& support = panel_->AddComponent<NotchedDevicesSupport>();
    scene_->Start();
    Frame();
    return support;
  }
  // Runs one 60 Hz step of the scene without drawing anything. A screen change made beforehand
  // takes effect on the layout only here.
  void Frame() {
    scene_->BeginFrame(1.0 / 60);
    scene_->EndFrame();
  }
  // Rounds to four decimals so that anchors can be compared exactly with short literals: 80 / 2280
  // = 0.035088 becomes 0.0351.
  static float Round4(float v) { return std::round(v * 10000) / 10000; }

  std::unique_ptr<Scene> scene_;
  SceneObject* panel_ = nullptr;
  SceneObject* safe_ = nullptr;
};

TEST_F(NotchedDevicesSupportTest, AnchorsCoverTheSafeArea) {
  // The anchors are the safe area's edges as fractions of the screen. For 1080 x 2280 the lower
  // edge is 80 / 2280 = 0.0351 and the upper one (80 + 2120) / 2280 = 0.9649. In the landscape
  // case the sides are inset instead: 60 / 2340 = 0.0256 and 2260 / 2340 = 0.9658.
  struct Case {
    int width, height;
    Rect safe;
    Vector2 min, max;
  };
  const Case cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}, {0, 0}, {1, 1}},
      {1080, 2280, {0, 80, 1080, 2120}, {0, 0.0351f}, {1, 0.9649f}},
      {2340, 1080, {60, 0, 2200, 1080}, {0.0256f, 0}, {0.9658f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Screen::SetSize(c.width, c.height, c.safe);
    Build();
    const RectTransform& t = safe_->Transform();
    EXPECT_EQ((Vector2{Round4(t.anchorMin.x), Round4(t.anchorMin.y)}), c.min);
    EXPECT_EQ((Vector2{Round4(t.anchorMax.x), Round4(t.anchorMax.y)}), c.max);
    // And it lies where the safe area is on the screen, in pixels.
    const Rect onScreen = t.WorldRect();
    EXPECT_NEAR(onScreen.x, c.safe.x, 0.01f);
    EXPECT_NEAR(onScreen.y, c.safe.y, 0.01f);
    EXPECT_NEAR(onScreen.width, c.safe.width, 0.01f);
    EXPECT_NEAR(onScreen.height, c.safe.height, 0.01f);
  }
}

TEST_F(NotchedDevicesSupportTest, OnlyAChangeOfSafeAreaSizeReappliesTheAnchors) {
  Screen::SetSize(1080, 2340, {0, 80, 1080, 2200});
  Build();
  const Vector2 before = safe_->Transform().anchorMin;
  // The notch moves to the other end: same size, same screen.
  Screen::SetSize(1080, 2340, {0, 60, 1080, 2200});
  Frame();
  // Exact equality holds because the anchors are not written again: they stay at 80 / 2340
  // although the safe area now starts at 60.
  EXPECT_EQ(safe_->Transform().anchorMin, before);
  // A gesture bar appears: the size changes.
  Screen::SetSize(1080, 2340, {0, 100, 1080, 2140});
  Frame();
  EXPECT_NEAR(safe_->Transform().anchorMin.y, 100.0f / 2340, 1e-6f);
  // The upper edge is 100 + 2140 = 2240 pixels.
  EXPECT_NEAR(safe_->Transform().anchorMax.y, 2240.0f / 2340, 1e-6f);
}

TEST_F(NotchedDevicesSupportTest, ANewScreenRaisesTheEventsAndReLaysAnchoredContent) {
  Screen::Apply(*DeviceProfile::Find("phone"));
  Build();
  SceneObject& bar = safe_->CreateChild("bottomBar");
  EdgeAnchor& edge = bar.AddComponent<EdgeAnchor>();
  edge.anchor = {0.5f, 0};
  edge.offset = {0, 40};
  // Applies the anchor and offset just set. The test never calls it again, so the bar's later
  // position has to come from the screen change itself.
  edge.Place();
  int resolutionEvents = 0, orientationEvents = 0;
  // Registered after Build, so events from its first frame are not counted. The listeners hold
  // references to locals, so no event may be raised once the test body has returned.
  NotchedDevicesSupport::onResolutionChange.push_back([&] { ++resolutionEvents; });
  NotchedDevicesSupport::onOrientationChange.push_back([&] { ++orientationEvents; });

  Screen::Apply(*DeviceProfile::Find("notch"));
  Frame();
  EXPECT_EQ(resolutionEvents, 1);
  EXPECT_EQ(orientationEvents, 0) << "still portrait";
  EXPECT_FALSE(NotchedDevicesSupport::isLandscape);
  // The bar's centre is 40 units above the safe area's lower edge, in screen pixels.
  const float scale = scene_->Find("Canvas")->GetComponent<Canvas>()->ScaleFactor();
  // The offset is in canvas units, so it is multiplied by the new screen's scale factor to get
  // pixels.
  EXPECT_NEAR(bar.Transform().WorldRect().Center().y, Screen::safeArea().y + 40 * scale, 0.01f);

  Screen::SetSize(2340, 1080, {60, 0, 2200, 1080});
  Frame();
  EXPECT_EQ(resolutionEvents, 2);
  EXPECT_EQ(orientationEvents, 1);
  EXPECT_TRUE(NotchedDevicesSupport::isLandscape);
  Frame();
  EXPECT_EQ(resolutionEvents, 2) << "a screen that stays put raises nothing";
}

TEST_F(NotchedDevicesSupportTest, SharedResolutionAndCameraReachEveryCanvas) {
  NotchedDevicesSupport& support = Build(/*withSafeArea=*/false);
  EXPECT_EQ(support.safeAreaTransform, nullptr);
  support.ApplySafeArea();  // nothing to fit, and no harm
  SceneObject& world = scene_->CreateObject("world");
  Canvas& worldCanvas = world.AddComponent<Canvas>();
  worldCanvas.renderMode = Canvas::RenderMode::WorldSpace;
  SceneObject& cameraObject = scene_->CreateObject("camera");
  Camera& own = cameraObject.AddComponent<Camera>();
  Camera& shared = scene_->CreateObject("shared").AddComponent<Camera>();
  // Set before the shared camera is handed out, so this canvas already has a camera while the root
  // canvas has none.
  worldCanvas.worldCamera = &own;
  world.AddComponent<NotchedDevicesSupport>();
  Frame();

  NotchedDevicesSupport::SetAllReferenceResolutions({600, 1200});
  EXPECT_EQ(support.scaler->referenceResolution, (Vector2{600, 1200}));
  EXPECT_EQ(worldCanvas.referenceResolution, (Vector2{600, 1200}));
  NotchedDevicesSupport::SetAllCanvasCamera(&shared);
  EXPECT_EQ(worldCanvas.worldCamera, &own) << "a canvas keeps the camera it has";
  EXPECT_EQ(support.canvas->worldCamera, &shared);
  EXPECT_EQ(NotchedDevicesSupport::GetReferenceResolution(), (Vector2{600, 1200}));
}

TEST_F(NotchedDevicesSupportTest, TheNextHelperWatchesWhenTheFirstIsDestroyed) {
  Screen::Apply(*DeviceProfile::Find("phone"));
  Build();
  ASSERT_EQ(NotchedDevicesSupport::helpers.size(), 2u);
  // Takes both helpers with it, the root's and the panel's, so panel_ and safe_ must not be used
  // from here on. The count of one below is the new canvas's helper alone.
  scene_->Destroy(*scene_->Find("Canvas"));
  SceneObject& other = scene_->CreateObject("other");
  other.AddComponent<Canvas>().FitToScreen(Screen::width(), Screen::height());
  other.AddComponent<NotchedDevicesSupport>();
  Frame();
  ASSERT_EQ(NotchedDevicesSupport::helpers.size(), 1u);
  int events = 0;
  // Added after the frame above, so only the switch to the tablet is counted.
  NotchedDevicesSupport::onResolutionChange.push_back([&] { ++events; });
  Screen::Apply(*DeviceProfile::Find("tablet"));
  Frame();
  EXPECT_EQ(events, 1);
  EXPECT_EQ(NotchedDevicesSupport::CanvasSize(), other.Transform().Size());
}

TEST_F(NotchedDevicesSupportTest, TheNotchColourTintsTheBackground) {
  Build();
  SceneObject& holder = panel_->CreateChild("notch");
  // Kept inactive while the changer is added, so that it is activated only once backGround is set.
  // The test itself never gives the image a colour, so the expected one comes from the changer.
  holder.SetActive(false);
  Image& background = panel_->CreateChild("background").AddComponent<Image>();
  NotchColorChanger& changer = holder.AddComponent<NotchColorChanger>();
  changer.backGround = &background.Object();
  holder.SetActive(true);
  Frame();
  EXPECT_EQ(background.color, Color::FromBytes(227, 199, 177, 255));
}

}  // namespace
}  // namespace glimmer
