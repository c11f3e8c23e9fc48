/*
 * Feeds made-up touches, back presses and pinches to Input and checks what the game would read of
 * them frame by frame. Events are injected first, Input::Update() then starts the next frame, and
 * only after it do the getters show the result. The pinch tests put PinchSynthesizer::Step() ahead
 * of each Update(), so that its fingers arrive in that same frame. Input and Screen are shared by
 * the whole program, which is why the fixture resets them around the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/device/input.h"
#include "platform/device/pinch_synthesizer.h"
#include "platform/device/screen.h"

namespace glimmer {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  // Screen is reset as well because the pinch test applies a phone's profile, which would
  // otherwise carry over into later tests.
  void TearDown() override {
    Input::Reset();
    Screen::Reset();
  }
};

TEST_F(InputTest, FingerGoesThroughEveryPhaseOncePerFrame) {
  Input::InjectTouch(3, TouchPhase::Began, {100, 200});
  Input::Update();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0}));

  Input::Update();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  // Several moves in one frame add up to one movement.
  Input::InjectTouch(3, TouchPhase::Moved, {110, 205});
  Input::InjectTouch(3, TouchPhase::Moved, {130, 190});
  Input::Update();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{130, 190}));
  // Measured from the last frame's (100, 200) and not from the move in between: 130 - 100 = 30 and
  // 190 - 200 = -10.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{30, -10}));

  // A move to where the finger already is, is no movement.
  Input::InjectTouch(3, TouchPhase::Moved, {130, 190});
  Input::Update();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  // The lift has a position of its own, one to the right of the last, so the frame that reports
  // Ended also reports a movement of 1.
  Input::InjectTouch(3, TouchPhase::Ended, {131, 190});
  Input::Update();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{1, 0}));

  // An ended finger stays in the list for the one frame that reports it, and is gone in the next.
  Input::Update();
  EXPECT_EQ(Input::touchCount(), 0);
}

// Press and lift are both injected before the first Update(), yet each must get a frame of its
// own: code that looks once per frame would miss the tap if they were merged.
TEST_F(InputTest, TapWithinOneFrameIsNotLost) {
  Input::InjectTap({50, 60});
  Input::Update();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Input::Update();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{50, 60}));
  Input::Update();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TwoTapsOfOneFingerInOneFrameBecomeTwoTaps) {
  Input::InjectTap({10, 10});
  Input::InjectTap({20, 20});
  std::vector<std::pair<TouchPhase, Vector2>> seen;
  // Four frames are enough for the two taps; the other two would show a stray event. Frames
  // without touches add nothing to the list.
  for (int frame = 0; frame < 6; ++frame) {
    Input::Update();
    for (const Touch& touch : Input::touches()) seen.push_back({touch.phase, touch.position});
  }
  const std::vector<std::pair<TouchPhase, Vector2>> expected = {{TouchPhase::Began, {10, 10}},
                                                                {TouchPhase::Ended, {10, 10}},
                                                                {TouchPhase::Began, {20, 20}},
                                                                {TouchPhase::Ended, {20, 20}}};
  EXPECT_EQ(seen, expected);
}

// Only Began may bring a finger down. A stray move or lift must neither show up as a touch nor
// mark the finger as in use.
TEST_F(InputTest, MovesAndLiftsOfAFingerThatIsNotDownAreIgnored) {
  Input::InjectTouch(1, TouchPhase::Moved, {5, 5});
  Input::InjectTouch(1, TouchPhase::Ended, {5, 5});
  Input::Update();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::IsFingerInUse(1));
}

TEST_F(InputTest, CanceledTouchIsReportedOnce) {
  Input::InjectTouch(0, TouchPhase::Began, {1, 1});
  Input::Update();
  Input::InjectTouch(0, TouchPhase::Canceled, {1, 1});
  Input::Update();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  Input::Update();
  EXPECT_EQ(Input::touchCount(), 0);
}

// The ids run against the order of arrival, 7 before 2, so a list sorted by id would fail here.
TEST_F(InputTest, TouchesKeepTheOrderFingersCameDown) {
  Input::InjectTouch(7, TouchPhase::Began, {1, 1});
  Input::Update();
  Input::InjectTouch(2, TouchPhase::Began, {2, 2});
  Input::Update();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

// Nothing is down, so index 0 is already past the end. Both it and a negative index must give a
// harmless touch.
TEST_F(InputTest, OutOfRangeTouchIsCanceledWithNoFinger) {
  EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
  EXPECT_EQ(Input::GetTouch(-1).phase, TouchPhase::Canceled);
}

// Both presses come before the first Update(). They must not merge into one: each takes a frame,
// and the third frame is free of them.
TEST_F(InputTest, BackKeyIsPressedForOneFramePerPress) {
  Input::InjectBack();
  Input::InjectBack();
  std::vector<bool> frames;
  for (int i = 0; i < 3; ++i) {
    Input::Update();
    frames.push_back(Input::BackKeyPressed());
  }
  EXPECT_EQ(frames, (std::vector<bool>{true, true, false}));
}

TEST_F(InputTest, TiltIsFaceUpWithoutASensor) { EXPECT_EQ(Input::acceleration(), (Vector3{0, 0, -1})); }

// What the zoom reads from a two-finger pinch: the change of the fingers' separation between
// the previous frame and this one.
struct PinchFrame {
  float previousSeparation;
  float separation;
};

// Steps the pinch and records every frame in which exactly two touches are present. The others are
// skipped, so the size of the result tells how many frames the two fingers lasted.
std::vector<PinchFrame> RunPinch(PinchSynthesizer& pinch, int frames) {
  std::vector<PinchFrame> out;
  for (int i = 0; i < frames; ++i) {
    pinch.Step();
    Input::Update();
    if (Input::touchCount() != 2) continue;
    const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    // Position less movement is where a finger was a frame ago. A finger that has just come down
    // has no movement, so both separations are then equal.
    const float previous = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).Length();
    out.push_back({previous, (a.position - b.position).Length()});
  }
  return out;
}

TEST_F(InputTest, SynthesizedPinchSpreadsOrClosesByMoreThanAPinchNeeds) {
  Screen::Apply(*DeviceProfile::Find("phone2160"));
  // The least change of separation per frame that the test accepts, a two-hundredth of the
  // screen's height. It is read after the profile is applied, as it depends on that screen.
  const float threshold = static_cast<float>(Screen::height() / 200);
  for (const bool spreading : {true, false}) {
    SCOPED_TRACE(spreading ? "spreading" : "closing");
    PinchSynthesizer pinch;
    pinch.Start({540, 1000}, spreading);
    // The frames asked for must be at least kMoveFrames + 2, or the pinch would still be active
    // below.
    const std::vector<PinchFrame> frames = RunPinch(pinch, 10);
    EXPECT_FALSE(pinch.Active());
    // Down, the moves, and the lift: two touches in every one of those frames.
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(PinchSynthesizer::kMoveFrames + 2));
    int moving = 0;
    for (const PinchFrame& frame : frames) {
      const float change = frame.separation - frame.previousSeparation;
      // The frames of touching down and lifting leave the separation as it was. Skipping them
      // makes the count below one of true moves only.
      if (std::fabs(change) < 1e-3f) continue;
      ++moving;
      EXPECT_GT(std::fabs(change), threshold);
      EXPECT_EQ(change > 0, spreading);
    }
    EXPECT_EQ(moving, PinchSynthesizer::kMoveFrames);
    Input::Update();
    EXPECT_EQ(Input::touchCount(), 0);
  }
}

// The second pinch is started before the first has taken a step. It must wait its turn, neither
// replacing the first nor getting lost: the first change recorded widens, the last one narrows.
TEST_F(InputTest, PinchInTheOtherDirectionFollowsTheFirst) {
  PinchSynthesizer pinch;
  pinch.Start({500, 500}, true);
  pinch.Start({500, 500}, false);
  std::vector<float> changes;
  for (int i = 0; i < 30; ++i) {
    pinch.Step();
    Input::Update();
    if (Input::touchCount() != 2) continue;
    const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    // Frames of touching down or lifting would add changes of zero, and the strict comparisons of
    // the first and last entries would fail on them.
    if (a.phase != TouchPhase::Moved) continue;
    const float previous = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).Length();
    changes.push_back((a.position - b.position).Length() - previous);
  }
  EXPECT_FALSE(pinch.Active());
  ASSERT_FALSE(changes.empty());
  EXPECT_GT(changes.front(), 0);
  EXPECT_LT(changes.back(), 0);
}

// Finger 10 came down first and so stays at index 0, which leaves the pinch's two fingers at 1 and
// 2. Sharing an id with it or with each other would mix up their movements.
TEST_F(InputTest, PinchFingersAvoidFingersInUse) {
  Input::InjectTouch(10, TouchPhase::Began, {1, 1});
  Input::Update();
  PinchSynthesizer pinch;
  pinch.Start({300, 300}, true);
  pinch.Step();
  Input::Update();
  ASSERT_EQ(Input::touchCount(), 3);
  EXPECT_NE(Input::GetTouch(1).fingerId, 10);
  EXPECT_NE(Input::GetTouch(2).fingerId, 10);
  EXPECT_NE(Input::GetTouch(1).fingerId, Input::GetTouch(2).fingerId);
}

}  // namespace
}  // namespace glimmer
