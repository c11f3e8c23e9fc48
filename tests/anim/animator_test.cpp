/*
 * Drives an Animator through small hand-built state graphs in a real Scene and checks which state
 * it is in, what pose it writes and which hooks and events it reports. A test builds a controller,
 * attaches it with Make, registers its listeners, starts the scene and then steps it in fixed
 * frames. The first frame enters the default state at time zero, so clip time is counted from the
 * frame after it. The clock is global, which is why the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"

namespace glimmer {
namespace {

// Seconds per frame: 50 frames make one second, and the frame counts below are chosen from that.
constexpr double kFrame = 0.02;

// Makes a clip without curves or events, which is enough where only timing matters; tests that
// look at poses or events add them before the clip goes into a state.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop = false) {
  return std::make_shared<AnimationClip>(name, length, loop);
}

class AnimatorTest : public ::testing::Test {
 protected:
  // Time is shared by the whole process, so a time scale of 0 left behind by one test would freeze
  // the next one without these resets.
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }

  // Call it before scene.Start, and register hooks and listeners between the two, so that the
  // entry into the default state is heard as well. The Image gives colour and sprite curves
  // something to write to.
  Animator& Make(std::shared_ptr<AnimatorController> controller) {
    object = &scene.CreateObject("animated");
    image = &object->AddComponent<Image>();
    animator = &object->AddComponent<Animator>(std::move(controller));
    return *animator;
  }
  // The step is real time; a time scale other than 1 changes how far scaled animators move in it.
  void Frames(int count, double dt = kFrame) {
    for (int i = 0; i < count; ++i) scene.Tick(dt);
  }

  Scene scene;
  // These point at what Make created in the scene above and stay null in a test that does not call
  // it.
  SceneObject* object = nullptr;
  Image* image = nullptr;
  Animator* animator = nullptr;
};

// A trigger is read back through GetBool: true while it waits, false once a transition has used it
// or ResetTrigger has cleared it.
TEST_F(AnimatorTest, TriggerTakesTransitionAndIsConsumed) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle");
  c->AddState("Open");
  c->AddTransition("Idle", "Open").WhenTrigger("Open");
  // Declared by hand because no transition names it; "Open" needs no such line, its condition is
  // enough to make it known.
  c->AddTrigger("Unused");
  Animator& a = Make(c);
  scene.Start();
  Frames(2);
  EXPECT_EQ(a.CurrentStateName(), "Idle");

  a.SetTrigger("Open");
  a.SetTrigger("Unused");
  EXPECT_TRUE(a.GetBool("Open"));
  Frames(1);
  EXPECT_EQ(a.CurrentStateName(), "Open");
  EXPECT_FALSE(a.GetBool("Open")) << "the transition consumes its trigger";
  EXPECT_TRUE(a.GetBool("Unused")) << "a trigger no transition used stays set";
  a.ResetTrigger("Unused");
  EXPECT_FALSE(a.GetBool("Unused"));
}

// Both transitions share their first trigger, so the second one decides. A transition must find
// all its triggers set before it consumes them.
TEST_F(AnimatorTest, TwoTriggersTogetherSelectOneTransition) {
  // The book picks its clip by a "Current..." and a "New..." trigger, set one after the other.
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Rest");
  c->AddState("FrontToMiddle");
  c->AddState("FrontToBack");
  c->AddAnyStateTransition("FrontToMiddle").WhenTrigger("CurrentOpenFront").WhenTrigger("NewOpenMiddle");
  c->AddAnyStateTransition("FrontToBack").WhenTrigger("CurrentOpenFront").WhenTrigger("NewOpenBack");
  Animator& a = Make(c);
  scene.Start();
  Frames(1);
  a.SetTrigger("CurrentOpenFront");
  Frames(1);
  EXPECT_EQ(a.CurrentStateName(), "Rest") << "one trigger alone selects nothing";
  // The first trigger was set a frame earlier and is still waiting, since no transition could
  // consume it; the pair therefore need not arrive in the same frame.
  a.SetTrigger("NewOpenBack");
  Frames(1);
  EXPECT_EQ(a.CurrentStateName(), "FrontToBack");
  EXPECT_FALSE(a.GetBool("CurrentOpenFront"));
  EXPECT_FALSE(a.GetBool("NewOpenBack"));
}

// One row of the table below. A bool row ignores greater and floatValue, a float row ignores
// wantsTrue and boolValue; the float threshold is fixed at 0.5 in the test.
struct ConditionCase {
  const char* label;
  bool wantsTrue;        // WhenBool value
  bool boolValue;
  bool useFloat;         // else the bool condition
  bool greater;          // WhenGreater, else WhenLess
  float floatValue;
  bool expectTransition;
};

// Derives from the plain fixture so that the parameterised test can use Make and Frames too.
class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

// "Speed" and "Open" are never declared with AddFloat or AddBool: naming them in a condition must
// be enough for the setters and getters to reach them.
TEST_P(AnimatorConditionTest, ConditionDecidesTransition) {
  const ConditionCase& k = GetParam();
  auto c = std::make_shared<AnimatorController>();
  c->AddState("A");
  c->AddState("B");
  AnimatorTransition& t = c->AddTransition("A", "B");
  if (k.useFloat) {
    if (k.greater) t.WhenGreater("Speed", 0.5f);
    else t.WhenLess("Speed", 0.5f);
  } else {
    t.WhenBool("Open", k.wantsTrue);
  }
  Animator& a = Make(c);
  scene.Start();
  if (k.useFloat) {
    a.SetFloat("Speed", k.floatValue);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), k.floatValue);
  } else {
    a.SetBool("Open", k.boolValue);
    EXPECT_EQ(a.GetBool("Open"), k.boolValue);
  }
  // The value is set before the first frame, so two frames leave room to enter A and then take the
  // transition.
  Frames(2);
  EXPECT_EQ(a.CurrentStateName(), k.expectTransition ? "B" : "A") << k.label;
}

// Both float comparisons are strict, so exactly 0.5 satisfies neither. 0.5 has an exact binary
// form, which keeps the two boundary rows free of rounding.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorConditionTest,
    ::testing::Values(ConditionCase{"bool wanted true, is true", true, true, false, false, 0, true},
                      ConditionCase{"bool wanted true, is false", true, false, false, false, 0, false},
                      ConditionCase{"bool wanted false, is false", false, false, false, false, 0, true},
                      ConditionCase{"float above threshold", false, false, true, true, 0.6f, true},
                      ConditionCase{"float at threshold is not above", false, false, true, true, 0.5f, false},
                      ConditionCase{"float below threshold", false, false, true, false, 0.4f, true},
                      ConditionCase{"float at threshold is not below", false, false, true, false, 0.5f, false}));

// Setters must skip a name that does not exist or has another type, neither creating the parameter
// nor converting the value.
TEST_F(AnimatorTest, UnknownOrMistypedParametersChangeNothing) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("A");
  c->AddFloat("Speed", 2);
  c->AddBool("Flag");
  Animator& a = Make(c);
  scene.Start();
  a.SetFloat("Missing", 1);
  // A trigger set on a float: were the type ignored, the 2 read back below could have become 1.
  a.SetTrigger("Speed");
  a.SetFloat("Flag", 3);
  EXPECT_FALSE(a.HasParameter("Missing"));
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2) << "the declared default";
  EXPECT_FALSE(a.GetBool("Flag"));
  EXPECT_FLOAT_EQ(a.GetFloat(Animator::StringToHash("Speed")), 2) << "ids reach the same parameter";
}

TEST_F(AnimatorTest, ExitTimeLeavesAfterTheClipHasPlayed) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Turn", Clip("Turn", 0.5f));
  c->AddState("Rest");
  // Exit time is a fraction of the clip, not seconds: 1 means the full 0.5 s.
  c->AddTransition("Turn", "Rest").AfterExitTime(1);
  Animator& a = Make(c);
  scene.Start();
  Frames(1);  // enters Turn
  Frames(24);  // 0.48 s
  EXPECT_EQ(a.CurrentStateName(), "Turn");
  // 24 frames of 0.02 s are 0.48 s, and 0.48 / 0.5 = 0.96: just short of the exit point.
  EXPECT_NEAR(a.CurrentStateNormalizedTime(), 0.96f, 1e-3);
  Frames(2);  // past 0.5 s, whatever the rounding of the frame times
  EXPECT_EQ(a.CurrentStateName(), "Rest");
}

// In a loop the exit point comes round at 0.5 s, 1.5 s and so on, and the other conditions count
// only when it is passed. A plain "time is at least 0.5" test would leave at 0.7 s, as soon as the
// bool is set.
TEST_F(AnimatorTest, LoopingStateOffersItsExitPointOncePerCycle) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Loop", Clip("Loop", 1.0f, true));
  c->AddState("Out");
  c->AddTransition("Loop", "Out").AfterExitTime(0.5f).WhenBool("Leave", true);
  Animator& a = Make(c);
  scene.Start();
  Frames(1);
  Frames(35);  // 0.7 s: past the exit point of the first cycle, without the bool
  a.SetBool("Leave", true);
  Frames(20);  // 1.1 s: the exit point of the second cycle is not reached yet
  EXPECT_EQ(a.CurrentStateName(), "Loop");
  // The frames from 1.1 s to 1.6 s cross 1.5 s with the bool set, so the transition is taken
  // there.
  Frames(25);  // 1.6 s
  EXPECT_EQ(a.CurrentStateName(), "Out");
}

// Play needs no transition between the states. An unknown name must leave the current state
// running.
TEST_F(AnimatorTest, PlayByNameSwitchesAtOnceAndIgnoresUnknownStates) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle");
  auto clip = Clip("Slide", 1.0f);
  clip->AddCurve("", AnimatedProperty::LocalPositionX, {{0, 0}, {1, 100}});
  c->AddState("Slide", clip);
  Animator& a = Make(c);
  scene.Start();
  Frames(1);
  // The offset is a fraction of the clip: 0.25 of 1 s, where the curve from 0 to 100 stands at 25.
  // No frame runs before the checks, so Play must do the work itself.
  a.Play("Slide", 0.25f);
  EXPECT_EQ(a.CurrentStateName(), "Slide");
  EXPECT_FLOAT_EQ(a.CurrentStateNormalizedTime(), 0.25f);
  EXPECT_FLOAT_EQ(object->Transform().localPosition.x, 25) << "the pose is written by Play itself";
  a.Play("NoSuchState");
  EXPECT_EQ(a.CurrentStateName(), "Slide");
  Frames(10);
  // 10 frames add 0.2 s, so the curve is read at 0.45 s and gives 45; the failed Play has not
  // restarted the clip.
  EXPECT_NEAR(object->Transform().localPosition.x, 45, 1e-3);
}

// The animator's own speed and the state's speed parameter multiply. The clip lasts 10 s so that
// no step of the sum reaches its end.
TEST_F(AnimatorTest, SpeedAndSpeedParameterScalePlayback) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Move", Clip("Move", 10.0f)).SpeedParameter("AnimationSpeed");
  c->AddFloat("AnimationSpeed", 1);
  Animator& a = Make(c);
  scene.Start();
  Frames(1);
  Frames(50);  // 1 s
  EXPECT_NEAR(a.CurrentClipTime(), 1.0, 1e-3);
  a.SetFloat("AnimationSpeed", 3);
  Frames(50);
  // The second second runs at three times the speed: 1 + 3 = 4.
  EXPECT_NEAR(a.CurrentClipTime(), 4.0, 1e-3);
  a.speed = 0.5f;
  Frames(50);
  // Now 3 * 0.5 = 1.5 clip seconds pass in one second: 4 + 1.5 = 5.5. A change of speed affects
  // only the time still to come.
  EXPECT_NEAR(a.CurrentClipTime(), 5.5, 1e-3);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesUnlessUnscaled) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Move", Clip("Move", 10.0f));
  Animator& scaled = Make(c);
  SceneObject& other = scene.CreateObject("unscaled");
  // Both animators share one controller, so the clip time must be kept per animator and not in the
  // controller.
  Animator& unscaled = other.AddComponent<Animator>(c);
  unscaled.useUnscaledTime = true;
  scene.Start();
  Frames(1);
  Frames(10);
  Time::setTimeScale(0);
  Frames(50);
  // Both had played 10 frames, 0.2 s, before the freeze. The 50 frames after it add 1 s to the
  // unscaled one only.
  EXPECT_NEAR(scaled.CurrentClipTime(), 0.2, 1e-3);
  EXPECT_NEAR(unscaled.CurrentClipTime(), 1.2, 1e-3);
}

// At speed -1 the clip time falls from 1 to 0 while the played part grows from 0 to 1. Exit time
// is measured on the played part; measured on clip time, the state would be over as soon as it
// began.
TEST_F(AnimatorTest, NegativeSpeedPlaysFromTheEndAndExitTimeCountsPlayedPart) {
  // One clip serves both directions of a book transition.
  auto c = std::make_shared<AnimatorController>();
  auto clip = Clip("FrontToMiddle", 1.0f);
  clip->AddCurve("", AnimatedProperty::RotationY, {{0, 0}, {1, 180}});
  c->AddState("Rest");
  c->AddState("Backwards", clip).Speed(-1);
  c->AddState("Done");
  c->AddTransition("Rest", "Backwards").WhenTrigger("Go");
  c->AddTransition("Backwards", "Done").AfterExitTime(1);
  Animator& a = Make(c);
  scene.Start();
  Frames(1);
  a.SetTrigger("Go");
  Frames(1);
  EXPECT_EQ(a.CurrentStateName(), "Backwards");
  // The frame that takes the transition already writes the new state's first pose, here the clip's
  // end at 180 degrees, without advancing it.
  EXPECT_FLOAT_EQ(object->Transform().localEulerAngles.y, 180);
  Frames(25);
  EXPECT_NEAR(object->Transform().localEulerAngles.y, 90, 1e-2);
  // 25 + 26 frames are 1.02 s, past the 1 s clip even if the frame times round down.
  Frames(26);
  EXPECT_EQ(a.CurrentStateName(), "Done");
}

TEST_F(AnimatorTest, EnterAndExitHooksRunOncePerEntry) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle");
  c->AddState("Spin", Clip("Spin", 0.2f, true));
  c->AddTransition("Idle", "Spin").WhenTrigger("Go");
  Animator& a = Make(c);
  std::vector<std::string> calls;
  // Registered before the scene starts, or the first entry into Idle would be missed.
  a.OnStateEnter("Idle", [&] { calls.push_back("enter Idle"); });
  a.OnStateExit("Idle", [&] { calls.push_back("exit Idle"); });
  a.OnStateEnter("Spin", [&] { calls.push_back("enter Spin"); });
  scene.Start();
  Frames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"enter Idle"}));
  a.SetTrigger("Go");
  // 0.6 s covers about three cycles of the 0.2 s clip; wrapping round is not a new entry, so the
  // hook stays at one call.
  Frames(30);  // several cycles of the looping clip
  EXPECT_EQ(calls, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Spin"}));
  a.Play("Spin");
  EXPECT_EQ(calls.back(), "enter Spin");
  // The last entry was "enter Spin" before this Play too, so the count is what proves the second
  // entry. It also shows that no exit hook runs for the replay.
  EXPECT_EQ(calls.size(), 4u) << "playing the state again is a new entry";
}

// The hook runs in the middle of the animator's step, after the transition and before the new
// state's pose. Once it has hidden the object, the step must write nothing more.
TEST_F(AnimatorTest, HookThatHidesTheObjectEndsTheStep) {
  // The book hides its animated model from the hook of the final state.
  auto c = std::make_shared<AnimatorController>();
  auto clip = Clip("Turn", 0.1f);
  clip->AddCurve("", AnimatedProperty::LocalPositionX, {{0, 0}, {0.1f, 10}});
  c->AddState("Turn", clip);
  auto rest = Clip("Rest", 1.0f);
  // A single key far from the turn's range, so that a rest pose written by mistake shows up as 500
  // instead of 10.
  rest->AddCurve("", AnimatedProperty::LocalPositionX, {{0, 500}});
  c->AddState("Rest", rest);
  c->AddTransition("Turn", "Rest").AfterExitTime(1);
  Animator& a = Make(c);
  int completions = 0;
  a.OnStateEnter("Rest", [&] {
    ++completions;
    object->SetActive(false);
  });
  scene.Start();
  Frames(10);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(object->ActiveSelf());
  EXPECT_FLOAT_EQ(object->Transform().localPosition.x, 10) << "the turn's last pose, not the rest state's";
  // Shown again, it starts over from its default state.
  object->SetActive(true);
  // One frame is enough to enter the default state, the first one added, but not to play through
  // its 0.1 s.
  Frames(1);
  EXPECT_EQ(a.CurrentStateName(), "Turn");
}

TEST_F(AnimatorTest, PlayWhileHiddenHappensWhenShown) {
  // The loading mask is shown and asked to play "LoadMask" in the same moment, whichever of its
  // components hears of it first.
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle");
  c->AddState("LoadMask", Clip("LoadMask", 1.0f));
  Animator& a = Make(c);
  int entered = 0;
  a.OnStateEnter("LoadMask", [&] { ++entered; });
  scene.Start();
  Frames(1);
  object->SetActive(false);
  // The object is inactive, so only the choice of state is made now: the name changes at once,
  // while the entry hook waits for the first frame in which the object is shown.
  a.Play("LoadMask");
  EXPECT_EQ(entered, 0);
  EXPECT_EQ(a.CurrentStateName(), "LoadMask");
  object->SetActive(true);
  Frames(1);
  // Exactly one entry: showing the object must neither lose the request by falling back to Idle
  // nor run the hook twice.
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(a.CurrentStateName(), "LoadMask");
}

// Disabling puts a parameter back to its declared default, 1 here, unless keepStateOnDisable is
// set; then the 4 survives the same off and on.
TEST_F(AnimatorTest, ParametersResetWhenDisabledUnlessKept) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("A");
  c->AddFloat("AnimationSpeed", 1);
  Animator& a = Make(c);
  scene.Start();
  a.SetFloat("AnimationSpeed", 4);
  a.SetEnabled(false);
  a.SetEnabled(true);
  EXPECT_FLOAT_EQ(a.GetFloat("AnimationSpeed"), 1);
  a.keepStateOnDisable = true;
  a.SetFloat("AnimationSpeed", 4);
  a.SetEnabled(false);
  a.SetEnabled(true);
  EXPECT_FLOAT_EQ(a.GetFloat("AnimationSpeed"), 4);
}

TEST_F(AnimatorTest, ClipCurvesDrivePropertiesOfObjectAndDescendants) {
  auto c = std::make_shared<AnimatorController>();
  auto clip = Clip("Slot", 1.0f);
  auto first = std::make_shared<Sprite>();
  auto second = std::make_shared<Sprite>();
  // Paths are relative to the animator's object, and an empty path is the object itself.
  // "frame/missing" has no object, and its curve must be skipped without disturbing the others. An
  // interpolation set on a key governs the stretch up to the next key, so the stepped Active curve
  // holds 1 until 0.5 s.
  clip->AddCurve("", AnimatedProperty::ColorA, {{0, 0}, {1, 1}})
      .AddCurve("", AnimatedProperty::LocalScaleX, {{0, 1, Interpolation::EaseInOut}, {1, 2}})
      .AddCurve("frame/glow", AnimatedProperty::RotationZ, {{0, 0}, {1, 90}})
      .AddCurve("frame/glow", AnimatedProperty::Active, {{0, 1, Interpolation::Stepped}, {0.5f, 0}})
      .AddCurve("frame/missing", AnimatedProperty::LocalPositionY, {{0, 5}})
      .AddSpriteKeys("frame/glow", {{0, first}, {0.25f, second}});
  c->AddState("Slot", clip);
  Animator& a = Make(c);
  // The children are made after the animator but before the scene starts, in time for the curves'
  // paths to find them.
  SceneObject& frame = object->CreateChild("frame");
  SceneObject& glow = frame.CreateChild("glow");
  Image& glowImage = glow.AddComponent<Image>();
  scene.Start();
  Frames(1);
  EXPECT_FLOAT_EQ(image->color.a, 0);
  EXPECT_EQ(glowImage.sprite, first);
  Frames(10);  // 0.2 s
  EXPECT_NEAR(image->color.a, 0.2f, 1e-4);
  // Smoothstep, 3t^2 - 2t^3 at t = 0.2: 0.12 - 0.016 = 0.104, so the scale is 1.104 where a linear
  // curve would give 1.2.
  EXPECT_NEAR(object->Transform().localScale.x, 1 + (0.04f * 3 - 2 * 0.008f), 1e-4) << "eased";
  EXPECT_NEAR(glow.Transform().localEulerAngles.z, 18, 1e-3);
  EXPECT_TRUE(glow.ActiveSelf());
  Frames(5);  // 0.3 s
  // 0.3 s lies past the second sprite key at 0.25 s; at 0.2 s the first sprite was still held.
  EXPECT_EQ(glowImage.sprite, second);
  Frames(11);  // 0.52 s
  // 26 frames after entry, past the step at 0.5 s where Active drops to 0.
  EXPECT_FALSE(glow.ActiveSelf());
  EXPECT_EQ(a.ClipLength("Slot"), 1.0f);
}

TEST_F(AnimatorTest, ClipEventsReachListenersAtTheirTime) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle");
  auto mask = Clip("LoadMask", 1.0f);
  mask->AddEvent(0.5f, "CallLoadFromAnim").AddEvent(1.0f, "SelfClose");
  c->AddState("LoadMask", mask);
  auto loop = Clip("Bling", 0.25f, true);
  loop->AddEvent(0, "flash");
  c->AddState("Bling", loop);
  Animator& a = Make(c);
  std::vector<std::pair<std::string, double>> heard;
  // The time is kept with the name so that the test can tell when an event was reported, not only
  // that it was.
  a.AddEventListener([&](const std::string& name) { heard.emplace_back(name, Time::time()); });
  scene.Start();
  Frames(1);
  a.Play("LoadMask");
  const double start = Time::time();
  Frames(60);
  // 60 frames are 1.2 s, more than the clip: the event at its very end must be reported, and
  // reported once, though the state goes on after it.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].first, "CallLoadFromAnim");
  // Events are reported on frames, so each may be up to one frame off its mark; the small extra
  // covers rounding.
  EXPECT_NEAR(heard[0].second - start, 0.5, kFrame + 1e-6);
  EXPECT_EQ(heard[1].first, "SelfClose");
  EXPECT_NEAR(heard[1].second - start, 1.0, kFrame + 1e-6);

  // Cleared before Play, so that the event at time 0 counts whether Play or the next frame reports
  // it.
  heard.clear();
  a.Play("Bling");
  Frames(45);  // 0.9 s: the start and three loop points
  EXPECT_EQ(heard.size(), 4u);
}

// The event sits on the clip's last instant. The end pose must be in place although the listener
// disables the animator during that same step; otherwise the object would rest on the previous
// frame's pose, about -1.4 if that was at 0.48 s.
TEST_F(AnimatorTest, ListenerThatStopsTheAnimatorAtTheEndKeepsTheEndPose) {
  // The book's placement animation reports its arrival; the listener disables the animator.
  auto c = std::make_shared<AnimatorController>();
  auto clip = Clip("BookOpen", 0.5f);
  clip->AddCurve("", AnimatedProperty::LocalPositionY, {{0, -300, Interpolation::EaseInOut}, {0.5f, 0}});
  clip->AddEvent(0.5f, "BookOnPosition");
  c->AddState("BookOpen", clip);
  Animator& a = Make(c);
  int arrivals = 0;
  a.AddEventListener([&](const std::string& name) {
    if (name != "BookOnPosition") return;
    ++arrivals;
    a.SetEnabled(false);
  });
  scene.Start();
  // 0.8 s for a 0.5 s clip, so a second arrival would have had time to show.
  Frames(40);
  EXPECT_EQ(arrivals, 1);
  EXPECT_FALSE(a.Enabled());
  EXPECT_FLOAT_EQ(object->Transform().localPosition.y, 0);
}

// Two states play the same clip in opposite directions, yet it is listed once, at the place of the
// first state using it. An unknown clip name has length 0.
TEST_F(AnimatorTest, ClipsListsEachClipOnce) {
  auto c = std::make_shared<AnimatorController>();
  auto shared = Clip("ClosedFrontToOpenFront", 0.8f);
  c->AddState("Forward", shared);
  c->AddState("Backward", shared).Speed(-1);
  c->AddState("Other", Clip("OpenFrontToOpenMiddle", 1.2f));
  Animator& a = Make(c);
  const auto clips = a.Clips();
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0]->Name(), "ClosedFrontToOpenFront");
  EXPECT_FLOAT_EQ(a.ClipLength("OpenFrontToOpenMiddle"), 1.2f);
  EXPECT_FLOAT_EQ(a.ClipLength("Nothing"), 0);
}

// A step of 1e30 s spans far too many 0.25 s cycles to walk one by one, so the animator has to cut
// it down. The limit of 6 is a ceiling for the reports, not an expected count.
TEST_F(AnimatorTest, AbsurdStepsStayBounded) {
  auto c = std::make_shared<AnimatorController>();
  auto loop = Clip("Bling", 0.25f, true);
  loop->AddEvent(0.1f, "flash");
  c->AddState("Bling", loop);
  Animator& a = Make(c);
  int flashes = 0;
  a.AddEventListener([&](const std::string&) { ++flashes; });
  scene.Start();
  Frames(1);
  a.Update(1e30);  // must return promptly, reporting each event only a few times
  EXPECT_LE(flashes, 6);
  EXPECT_GE(a.CurrentClipTime(), 0);
  EXPECT_LE(a.CurrentClipTime(), 0.25f);
  const float before = a.CurrentClipTime();
  a.Update(std::nan(""));
  a.Update(-1);
  // Neither a NaN nor a negative step may move the clip. NaN is not equal even to itself, so a
  // spoiled clip time would fail here.
  EXPECT_EQ(a.CurrentClipTime(), before);
}

// With no controller there are no states or parameters: calls are ignored, the state name is empty
// and the clip list has no entries.
TEST_F(AnimatorTest, AnimatorWithoutControllerDoesNothing) {
  SceneObject& o = scene.CreateObject("bare");
  Animator& a = o.AddComponent<Animator>();
  scene.Start();
  a.Play("Anything");
  a.SetTrigger("Anything");
  Frames(3);
  EXPECT_EQ(a.CurrentStateName(), "");
  EXPECT_TRUE(a.Clips().empty());
}

}  // namespace
}  // namespace glimmer
