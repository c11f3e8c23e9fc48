/*
 * Feeds hand-made SDL events to an SdlInput and reads the outcome back through the static Input.
 * Each helper builds one zeroed event and passes it to Handle; Frame then makes the collected
 * events visible as touches and keys, so a test sends its events first, steps a frame and checks
 * afterwards. Screenshot and pause requests bypass that step and are taken straight from the
 * SdlInput. Input and Screen are shared by the whole process, hence the resets around each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/device/input.h"
#include "platform/device/screen.h"
#include "platform/sdl/sdl_input.h"

namespace glimmer {
namespace {

// A 540 x 960 window showing a 1080 x 1920 screen: window points are half screen pixels, with y
// counted from the top.
class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Screen::Apply(*DeviceProfile::Find("phone"));
  }
  void TearDown() override {
    Input::Reset();
    Screen::Reset();
  }

  // The first function maps a window point to the screen and gives nullopt outside the window; the
  // second gives the window's size. Window point 100, 900 becomes 200, 1920 - 1800 = 120.
  SdlInput input_{[](Vector2 p) -> std::optional<Vector2> {
                    if (p.x < 0 || p.y < 0 || p.x >= 540 || p.y >= 960) return std::nullopt;
                    return Vector2{p.x * 2, 1920 - p.y * 2};
                  },
                  [] { return Vector2{540, 960}; }};

  // SDL_Event is a union, so motion and button events must each fill their own member.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.which = which;
      event.motion.x = x;
      event.motion.y = y;
    } else {
      event.button.which = which;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = x;
      event.button.y = y;
    }
    input_.Handle(event);
  }
  // SDL gives finger positions as fractions of the window: 0.5, 0.25 is window point 270, 240,
  // which maps to 540, 1440 on the screen.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    input_.Handle(event);
  }
  void Key(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    input_.Handle(event);
  }
  void Frame() {
    input_.BeginFrame();
    Input::Update();
  }
};

TEST_F(SdlInputTest, MouseIsFingerZeroInScreenPixelsFromTheLowerLeft) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 900);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{200, 120}));
  // Moving up by 10 window points raises y by 20, from 120 to 140, because the screen counts y
  // from the bottom.
  Mouse(SDL_MOUSEMOTION, 110, 890);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{20, 20}));
  // Released in the letterbox bar: lifts where it was last seen.
  Mouse(SDL_MOUSEBUTTONUP, 700, 890);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{220, 140}));
}

TEST_F(SdlInputTest, MouseMotionWithoutAButtonAndTouchSynthesizedMouseAreNoTouches) {
  Mouse(SDL_MOUSEMOTION, 10, 10);
  // SDL marks the mouse events it makes out of touches with this id; counting them would report
  // one finger twice.
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, RealFingersTakeOverFromTheMouse) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  Frame();
  Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 78, 0.25f, 0.5f);
  Frame();
  // The mouse's touch stays for one frame as Canceled, beside the two fingers that have just
  // begun.
  ASSERT_EQ(Input::touchCount(), 3);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{540, 1440}));
  EXPECT_EQ(Input::GetTouch(2).position, (Vector2{270, 960}));
  EXPECT_NE(Input::GetTouch(1).fingerId, Input::GetTouch(2).fingerId);
  // While fingers are down the mouse is no finger.
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  Finger(SDL_FINGERUP, 77, 0.5f, 0.25f);
  Frame();
  // Only the two fingers are left: the canceled touch is gone and the new mouse press added none.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
}

TEST_F(SdlInputTest, ControlWheelPinchesAroundTheCursor) {
  struct Case {
    int wheel;
    bool spreading;
  };
  for (const Case c : {Case{1, true}, Case{-1, false}}) {
    SCOPED_TRACE(c.wheel);
    Input::Reset();
    Key(SDL_KEYDOWN, SDLK_LCTRL);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = c.wheel;
    wheel.wheel.mouseX = 270;
    wheel.wheel.mouseY = 480;
    input_.Handle(wheel);
    // Control is released before the frame runs, yet the pinch still plays: the key counts at the
    // moment the wheel event is handled.
    Key(SDL_KEYUP, SDLK_LCTRL);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    const Vector2 centre = (Input::GetTouch(0).position + Input::GetTouch(1).position) * 0.5f;
    // The cursor at window point 270, 480 maps to 540, 960, the point midway between the two
    // fingers.
    EXPECT_EQ(centre, (Vector2{540, 960}));
    const float before = (Input::GetTouch(0).position - Input::GetTouch(1).position).Length();
    Frame();
    const float after = (Input::GetTouch(0).position - Input::GetTouch(1).position).Length();
    EXPECT_EQ(after > before, c.spreading);
    // Ten more frames are enough for the pinch to end and lift both fingers by itself.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Input::touchCount(), 0);
  }
}

TEST_F(SdlInputTest, WheelWithoutControlIsNoPinch) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  input_.Handle(wheel);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, EscapeAndAndroidBackAreTheBackKeyAndF12AsksForAScreenshot) {
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  Frame();
  EXPECT_TRUE(Input::BackKeyPressed());
  // A press lasts one frame, even though no key-up was sent.
  Frame();
  EXPECT_FALSE(Input::BackKeyPressed());
  Key(SDL_KEYDOWN, SDLK_AC_BACK);
  Frame();
  EXPECT_TRUE(Input::BackKeyPressed());

  EXPECT_FALSE(input_.TakeScreenshotRequest());
  Key(SDL_KEYDOWN, SDLK_F12);
  // Taking the request clears it, so one key press gives one screenshot.
  EXPECT_TRUE(input_.TakeScreenshotRequest());
  EXPECT_FALSE(input_.TakeScreenshotRequest());
}

TEST_F(SdlInputTest, QuitAndMinimizeAreReported) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_MINIMIZED;
  input_.Handle(event);
  EXPECT_EQ(input_.TakePauseChange(), std::optional<bool>(true));
  // A change is handed out once; nullopt means nothing has changed since the last call.
  EXPECT_EQ(input_.TakePauseChange(), std::nullopt);
  event.type = SDL_QUIT;
  input_.Handle(event);
  EXPECT_TRUE(input_.QuitRequested());
}

}  // namespace
}  // namespace glimmer
