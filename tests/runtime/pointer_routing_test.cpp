/*
 * Injects touches in screen pixels, runs frames, and checks which button or click handler
 * responds. Each test builds its scene on the fixture's canvas, and the buttons it adds log their
 * names in one shared list when clicked. An injected touch takes effect only when a frame runs, so
 * every check follows a Frame call. The cases cover tinting, release and cancel, stacking order,
 * fallback from a button to the picture behind it, destroyed targets, and two fingers at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/device/input.h"
#include "platform/device/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_click_handler.h"
#include "runtime_fixture.h"

namespace glimmer {
namespace {

using testing::kBlack;
using testing::kWhite;
using testing::NearColor;
using testing::ToColor;

class PointerRoutingTest : public testing::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    canvas_ = &AddScreenCanvas("Canvas");
  }
  // Canvas points are measured from the screen's centre and scaled to pixels. On a screen 400 wide
  // with a scale factor of 2, canvas x 20 lands at 200 + 20 * 2 = 240.
  Vector2 ScreenOf(Vector2 canvasPoint) const {
    const float s = canvas_->GetComponent<Canvas>()->ScaleFactor();
    return {Screen::width() / 2.0f + canvasPoint.x * s, Screen::height() / 2.0f + canvasPoint.y * s};
  }
  Button& AddButton(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    Image& image = AddImage(parent, name, position, size, ToColor(kWhite));
    Button& button = image.Object().AddComponent<Button>();
    button.targetGraphic = &image;
    // With no fade, the pressed tint is complete in the first frame after the touch, so a test can
    // compare pixels at once.
    button.colors.fadeDuration = 0;
    // The name is captured by copy because the parameter may refer to a temporary that is gone
    // when the click comes.
    button.AddListener([this, name] { clicks_.push_back(name); });
    return button;
  }

  SceneObject* canvas_ = nullptr;
  // Names in click order. Comparing the whole list also catches a second or unexpected click.
  std::vector<std::string> clicks_;
};

TEST_F(PointerRoutingTest, PressTintsTheButtonAndReleaseOverItClicks) {
  AddButton(*canvas_, "play", {0, 0}, {100, 60});
  const Vector2 centre = ScreenOf({0, 0});
  EXPECT_TRUE(NearColor(PixelAt(Frame(), centre), kWhite));

  Input::InjectTouch(0, TouchPhase::Began, centre);
  Picture frame = Frame();
  SaveForInspection(frame, "button_pressed");
  EXPECT_TRUE(NearColor(PixelAt(frame, centre), {200, 200, 200, 255}));
  EXPECT_TRUE(clicks_.empty());

  // The offset is in pixels, while the button reaches 50 by 30 canvas units from its centre, so
  // the finger stays on it for any scale factor above 0.4.
  Input::InjectTouch(0, TouchPhase::Moved, centre + Vector2{20, 5});
  Frame();
  Input::InjectTouch(0, TouchPhase::Ended, centre + Vector2{20, 5});
  frame = Frame();
  EXPECT_EQ(clicks_, std::vector<std::string>{"play"});
  EXPECT_TRUE(NearColor(PixelAt(frame, centre), kWhite));
}

TEST_F(PointerRoutingTest, ReleaseAwayFromTheButtonDoesNotClick) {
  Button& button = AddButton(*canvas_, "play", {0, 0}, {100, 60});
  Input::InjectTouch(0, TouchPhase::Began, ScreenOf({0, 0}));
  Frame();
  EXPECT_TRUE(button.IsPressed());
  Input::InjectTouch(0, TouchPhase::Ended, ScreenOf({0, 200}));
  Frame();
  EXPECT_FALSE(button.IsPressed());
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(PointerRoutingTest, CanceledTouchReleasesWithoutClick) {
  Button& button = AddButton(*canvas_, "play", {0, 0}, {100, 60});
  Input::InjectTouch(0, TouchPhase::Began, ScreenOf({0, 0}));
  Frame();
  Input::InjectTouch(0, TouchPhase::Canceled, ScreenOf({0, 0}));
  Frame();
  EXPECT_FALSE(button.IsPressed());
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(PointerRoutingTest, TheTopmostTargetDecidesAndOnlyRaycastTargetsCatchTaps) {
  // The button spans x from -100 to 100. The cover takes the left half and the glass the right, so
  // each tap below meets the button and just one image over it.
  AddButton(*canvas_, "under", {0, 0}, {200, 200});
  // Drawn later, so on top: it swallows taps over the button below.
  AddImage(*canvas_, "cover", {-50, 0}, {100, 200}, Color{0, 0, 0, 0});
  // On top as well, but not a raycast target: taps go through it.
  Image& glass = AddImage(*canvas_, "glass", {50, 0}, {100, 200}, Color{1, 1, 1, 0.2f});
  glass.raycastTarget = false;

  Input::InjectTap(ScreenOf({-50, 0}));
  // A tap is pressed in one frame and released in the next, so a single frame would end before any
  // click could come.
  Frame(3);
  EXPECT_TRUE(clicks_.empty());
  Input::InjectTap(ScreenOf({50, 0}));
  Frame(3);
  EXPECT_EQ(clicks_, std::vector<std::string>{"under"});
}

class RecordingHandler : public PointerClickHandler {
 public:
  void OnPointerClick(Vector2 screenPosition) override { clicks.push_back(screenPosition); }
  std::vector<Vector2> clicks;
};

TEST_F(PointerRoutingTest, TapsBesideTheButtonsReachThePicturesHandler) {
  Image& picture = AddImage(*canvas_, "picture", {0, 0}, {400, 300}, ToColor(kWhite));
  auto& handler = picture.Object().AddComponent<RecordingHandler>();
  // A transparent tap target over part of the picture, as a difference is.
  Button& target = AddButton(picture.Object(), "target", {100, 50}, {60, 40});
  // Zero alpha hides the image but must not stop it from catching taps.
  static_cast<Image*>(target.targetGraphic)->color = Color{1, 1, 1, 0};

  Input::InjectTap(ScreenOf({100, 50}));
  Frame(3);
  EXPECT_EQ(clicks_, std::vector<std::string>{"target"});
  EXPECT_TRUE(handler.clicks.empty());

  // Inside the picture, which reaches 200 by 150 units from its centre, but outside the target,
  // which spans 70 to 130 by 30 to 70.
  const Vector2 beside = ScreenOf({-100, -50});
  Input::InjectTap(beside);
  Frame(3);
  ASSERT_EQ(handler.clicks.size(), 1u);
  EXPECT_EQ(handler.clicks[0], beside);
  EXPECT_EQ(clicks_.size(), 1u);

  // Pressed on the picture, lifted outside it: no click.
  Input::InjectTouch(0, TouchPhase::Began, beside);
  Frame();
  Input::InjectTouch(0, TouchPhase::Ended, ScreenOf({0, 400}));
  Frame();
  EXPECT_EQ(handler.clicks.size(), 1u);
}

TEST_F(PointerRoutingTest, DisabledHandlersAreSkippedAndNonInteractableButtonsSwallow) {
  Image& picture = AddImage(*canvas_, "picture", {0, 0}, {400, 300}, ToColor(kWhite));
  auto& handler = picture.Object().AddComponent<RecordingHandler>();
  Button& off = AddButton(picture.Object(), "off", {100, 50}, {60, 40});
  off.SetEnabled(false);
  Button& locked = AddButton(picture.Object(), "locked", {-100, 50}, {60, 40});
  // Unlike the disabled button, this one still takes the tap; it just doesn't click, so the
  // picture's count stays at one.
  locked.SetInteractable(false);

  Input::InjectTap(ScreenOf({100, 50}));
  Frame(3);
  EXPECT_EQ(handler.clicks.size(), 1u);  // through the disabled button to the picture
  Input::InjectTap(ScreenOf({-100, 50}));
  Frame(3);
  EXPECT_EQ(handler.clicks.size(), 1u);
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(PointerRoutingTest, HiddenOrShrunkButtonsTakeNoTaps) {
  Button& hidden = AddButton(*canvas_, "hidden", {0, 0}, {100, 60});
  hidden.Object().SetActive(false);
  Button& shrunk = AddButton(*canvas_, "shrunk", {0, 200}, {100, 60});
  // A zero scale cannot be inverted, so a screen point has no matching point in this button's
  // rectangle.
  shrunk.Object().Transform().localScale = {0, 0, 1};
  Input::InjectTap(ScreenOf({0, 0}));
  Frame(3);
  // Where the shrunk button's rectangle would lie if its transform were taken as no transform.
  Input::InjectTap({10, 10});
  Frame(3);
  Input::InjectTap(ScreenOf({0, 200}));
  Frame(3);
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(PointerRoutingTest, ButtonDestroyedWhilePressedIsForgotten) {
  Button& button = AddButton(*canvas_, "play", {0, 0}, {100, 60});
  Input::InjectTouch(0, TouchPhase::Began, ScreenOf({0, 0}));
  Frame();
  // The finger is still down here, and the reference to the button must not be used from now on.
  scene_->Destroy(button.Object());
  Frame();
  Input::InjectTouch(0, TouchPhase::Ended, ScreenOf({0, 0}));
  Frame();
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(PointerRoutingTest, ClickIsDeliveredBeforeTheFramesPerFrameCalls) {
  // A controller that reads a flag in its per-frame call sees the tap of the same frame.
  class FrameWatcher : public Component {
   public:
    const bool* clicked = nullptr;
    bool seen = false;
    // Latches, so one frame that sees the flag is enough.
    void OnFrame() override { seen = seen || *clicked; }
  };
  bool clicked = false;
  Button& button = AddButton(*canvas_, "play", {0, 0}, {100, 60});
  button.AddListener([&] { clicked = true; });
  auto& watcher = canvas_->AddComponent<FrameWatcher>();
  // Must be set before the first frame, since the per-frame call dereferences it.
  watcher.clicked = &clicked;
  Frame();
  Input::InjectTap(ScreenOf({0, 0}));
  Frame();  // pressed
  EXPECT_FALSE(clicked);
  Frame();  // released: the click and, after it, the per-frame calls
  EXPECT_TRUE(clicked);
  // The flag first turns true in this last frame, so the watcher can have seen it only if the
  // click came before its call.
  EXPECT_TRUE(watcher.seen);
}

TEST_F(PointerRoutingTest, TwoFingersPressTwoButtons) {
  Button& left = AddButton(*canvas_, "left", {-100, 0}, {80, 80});
  Button& right = AddButton(*canvas_, "right", {100, 0}, {80, 80});
  Input::InjectTouch(0, TouchPhase::Began, ScreenOf({-100, 0}));
  Input::InjectTouch(1, TouchPhase::Began, ScreenOf({100, 0}));
  Frame();
  EXPECT_TRUE(left.IsPressed());
  EXPECT_TRUE(right.IsPressed());
  Input::InjectTouch(1, TouchPhase::Ended, ScreenOf({100, 0}));
  Frame();
  // Lifting finger 1 must not release the button that finger 0 still holds.
  EXPECT_TRUE(left.IsPressed());
  EXPECT_EQ(clicks_, std::vector<std::string>{"right"});
}

}  // namespace
}  // namespace glimmer
