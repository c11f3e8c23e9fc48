/*
 * Checks skeletal animation playback, and the parsing behind it, against a tiny rig and a handful
 * of animations held as JSON text. The fixture parses both texts, puts the component on a scene
 * object and logs completions and events with the game time at which they fire, so a test can
 * compare order and timing in one go. Tests then set animations on tracks, advance through the
 * scene or by calling the component's Update directly, and read back points, visibility, poses or
 * quads. Game time is static state shared between tests, so it is reset around each fixture test.
 * The last group skips the fixture and feeds the parser its own texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/skeleton_animation.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace glimmer {
namespace {

// A power of two, so frame times add up exactly and events land on predictable frames.
constexpr double kFrame = 1.0 / 64;

// A small rig in the art's format: a body with an arm and a hand, a dress, two eye pictures in
// one slot, and a spare part that is never shown.
constexpr const char* kRig = R"({
  "parts": [
    {"name": "body", "image": "Test/body", "parent": null, "pivot": [10, 0], "position": [0, 0], "order": 1},
    {"name": "dress", "image": "@clothes", "parent": "body", "size": [20, 30], "pivot": [10, 0], "position": [0, 0],
     "order": 2},
    {"name": "arm", "image": "Test/arm", "parent": "body", "pivot": [0, 5], "position": [10, 40], "order": 3},
    {"name": "hand", "image": "Test/hand", "parent": "arm", "pivot": [2, 2], "position": [30, 0], "order": 4},
    {"name": "eyesOpen", "image": "Test/eyes", "parent": "body", "pivot": [3, 1], "position": [0, 45], "order": 5,
     "slot": "eyes", "visible": true},
    {"name": "eyesClosed", "image": "Test/eyes", "parent": "body", "pivot": [3, 1], "position": [0, 45], "order": 6,
     "slot": "eyes", "visible": false},
    {"name": "spare", "image": "Test/hand", "parent": "body", "pivot": [0, 0], "position": [0, 0], "order": 7,
     "visible": false}
  ]
})";

// Ease, Step and Slide share the same two arm keys and differ only in the curve, so any difference
// in angle comes from interpolation. Jump's event sits exactly on its end, which lets a test pin
// the order of event and completion. Wave's event at 0.4 s falls between frames on purpose of
// timing: 0.4 * 64 = 25.6, so frame 26 at 0.40625 s is the first to reach it.
constexpr const char* kAnimations = R"({
  "animations": {
    "Reach": {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "angle": 90}]}}},
    "Grow": {"duration": 1, "bones": {"body": {"scale": [{"time": 0, "x": 2, "y": 2}],
                                              "translate": [{"time": 0, "x": 5, "y": 0}]}}},
    "Ease": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0, "curve": "ease"}, {"time": 1, "angle": 90}]}}},
    "Step": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 90}]}}},
    "Slide": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "Wave": {"duration": 1, "events": [{"time": 0.4, "name": "touch1Info"}]},
    "Jump": {"duration": 0.5, "events": [{"time": 0.5, "name": "land"}]},
    "Blink": {"duration": 1, "slots": {"eyes": [{"time": 0, "attachment": "eyesOpen"},
                                                 {"time": 0.2, "attachment": "eyesClosed"},
                                                 {"time": 0.3, "attachment": "eyesOpen"}]}}
  }
})";

// Stands in for picture loading when the rig is parsed: only the size matters, and a path outside
// the table gives null.
std::shared_ptr<Picture> TestPicture(const std::string& path) {
  static const std::map<std::string, std::pair<int, int>> sizes = {
      {"Test/body", {20, 50}}, {"Test/arm", {30, 10}}, {"Test/hand", {4, 4}}, {"Test/eyes", {6, 2}}};
  const auto it = sizes.find(path);
  if (it == sizes.end()) return nullptr;
  return std::make_shared<Picture>(it->second.first, it->second.second);
}

// The tolerance absorbs the float error left by rotating and scaling through the chain of parts.
void ExpectPoint(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

// gtest builds a new fixture for each test, so the scene, the tracks and the log start out empty
// every time.
class SkeletonAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    std::string error;
    data = SkeletonData::Parse(kRig, kAnimations, TestPicture, &error);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use data without
    // checking it again.
    ASSERT_TRUE(data) << error;
    object = &scene.CreateObject("character");
    character = &object->AddComponent<SkeletonAnimation>();
    character->SetSkeletonData(data);
    // With no mix a new animation takes full effect at once, so poses can be checked without
    // running any frame. The mix test sets its own value.
    character->defaultMix = 0;
    character->onComplete = [this](int track, const std::string& name) {
      log.push_back("complete " + std::to_string(track) + " " + name + " @" + Stamp());
    };
    character->onEvent = [this](const std::string& name) { log.push_back("event " + name + " @" + Stamp()); };
    scene.Start();
  }
  void TearDown() override { Time::Reset(); }

  // Game time in whole milliseconds.
  std::string Stamp() const { return std::to_string(static_cast<int>(Time::time() * 1000 + 0.5)); }
  // Ticks the whole scene, so the game clock and the character advance together; 16 frames are
  // exactly 0.25 s.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Tick(kFrame);
  }

  Scene scene;
  std::shared_ptr<SkeletonData> data;
  // Both pointers are borrowed from the scene, so they are valid only while it lives.
  SceneObject* object = nullptr;
  SkeletonAnimation* character = nullptr;
  std::vector<std::string> log;
};

TEST_F(SkeletonAnimationTest, ChildOfARotatedParentFollowsTheChain) {
  // In the setup pose nothing is turned: the arm's pivot is at (10, 40) and the hand's pivot lies
  // 30 to its right, giving (40, 40). The point passed in is in the part's own picture
  // coordinates, and (2, 2) is the hand's pivot.
  ExpectPoint(character->PartPointInWorld("hand", {2, 2}), {40, 40});
  character->SetAnimation(0, "Reach", true);
  // The arm turns a quarter about its pivot at (10, 40): the hand's pivot, 30 along the arm, goes up.
  ExpectPoint(character->PartPointInWorld("hand", {2, 2}), {10, 70});
  // The hand's lower-left corner is 2 left and 2 below its pivot in the hand's own (turned) frame.
  ExpectPoint(character->PartPointInWorld("hand", {0, 0}), {12, 68});
  // The arm's own pivot stays where it was.
  ExpectPoint(character->PartPointInWorld("arm", {0, 5}), {10, 40});
}

TEST_F(SkeletonAnimationTest, ParentScaleAndTranslationCarryToChildrenAndObjectPlacement) {
  character->SetAnimation(0, "Grow", true);
  // The body's scale of 2 applies to the setup point (40, 40) before its translation of 5: 40 * 2
  // + 5 = 85 and 40 * 2 = 80.
  ExpectPoint(character->PartPointInWorld("hand", {2, 2}), {85, 80});
  object->Transform().localPosition = {100, 10, 0};
  // Pixels are scaled to units before the object's position is added: 85 * 0.5 + 100 = 142.5 and
  // 80 * 0.5 + 10 = 50.
  character->unitsPerPixel = 0.5f;
  ExpectPoint(character->PartPointInWorld("hand", {2, 2}), {142.5f, 50});
}

TEST_F(SkeletonAnimationTest, TwoTracksLayerWhatTheyKey) {
  character->SetAnimation(0, "Reach", true);
  character->SetAnimation(1, "Blink", true);
  Frames(16);  // 0.25 s: eyes closed
  EXPECT_FALSE(character->PartVisible("eyesOpen"));
  EXPECT_TRUE(character->PartVisible("eyesClosed"));
  // Track 1 leaves the arm to track 0.
  ExpectPoint(character->PartPointInWorld("hand", {2, 2}), {10, 70});
  Frames(5);  // 0.33 s
  EXPECT_TRUE(character->PartVisible("eyesOpen"));
  // Without a mix the arm drops back at once, before another frame runs, because no remaining
  // track keys it.
  character->ClearTrack(0);
  ExpectPoint(character->PartPointInWorld("hand", {2, 2}), {40, 40});  // the setup pose again
}

TEST_F(SkeletonAnimationTest, InterpolationShapesTheWayBetweenKeys) {
  struct Case {
    const char* animation;
    float expectedAngleAtQuarter;
  };
  // A quarter of the way, the linear curve gives 90 * 0.25 = 22.5. The ease follows 3t² - 2t³,
  // which is 0.1875 - 0.03125 = 0.15625, or about 14.06 degrees. The stepped curve holds the first
  // key's 0 until the next key.
  for (const Case& c : {Case{"Slide", 22.5f}, Case{"Ease", 90 * (3 * 0.0625f - 2 * 0.015625f)}, Case{"Step", 0}}) {
    character->SetAnimation(0, c.animation, false);
    // Steps the component alone, so the scene's clock does not move and each case starts from time
    // 0 of its new animation.
    character->Update(0.25f);
    const SkeletonPose pose = character->CurrentPose();
    // Bones in a pose are indexed by part, so the index from FindPart serves for both.
    EXPECT_NEAR(pose.bones[static_cast<std::size_t>(data->FindPart("arm"))].rotation, c.expectedAngleAtQuarter, 1e-3)
        << c.animation;
  }
}

TEST_F(SkeletonAnimationTest, NonLoopingAnimationCompletesOnceAfterItsEvent) {
  character->SetAnimation(0, "Jump", false);
  // Jump ends on frame 32, exactly 0.5 s. The eight frames after that must add nothing to the log.
  Frames(40);
  EXPECT_EQ(log, (std::vector<std::string>{"event land @500", "complete 0 Jump @500"}));
  EXPECT_EQ(character->CurrentAnimationName(0), "Jump") << "it holds its last pose";
}

TEST_F(SkeletonAnimationTest, LoopingAnimationCompletesEveryCycle) {
  character->SetAnimation(0, "Wave", true);
  // The event falls due at 0.4, 1.4 and 2.4 s, which are frames 26, 90 and 154. Since a loop keeps
  // the time beyond its end, the delay of about 6 ms stays the same in each cycle and does not add
  // up.
  Frames(160);  // 2.5 s; an event lands on the first frame at or after its time
  EXPECT_EQ(log, (std::vector<std::string>{"event touch1Info @406", "complete 0 Wave @1000", "event touch1Info @1406",
                                           "complete 0 Wave @2000", "event touch1Info @2406"}));
}

TEST_F(SkeletonAnimationTest, CompletionListenerChainsTheNextAnimation) {
  // As the download panel does: when one ends, the listener sets the next.
  character->onComplete = [this](int track, const std::string& name) {
    log.push_back("complete " + name + " @" + Stamp());
    // The track is replaced from inside its own completion notice, so the component has to cope
    // with its current animation changing while it reports. Wave's own completion, at 1.5 s, lies
    // beyond the frames run here.
    if (name == "Jump") character->SetAnimation(track, "Wave", true);
  };
  character->SetAnimation(0, "Jump", false);
  Frames(64);  // 1 s
  EXPECT_EQ(character->CurrentAnimationName(0), "Wave");
  EXPECT_TRUE(character->IsLooping(0));
  // Wave starts at 0.5 s and reaches its event 0.4 s later, on the frame at 0.906 s.
  EXPECT_EQ(log, (std::vector<std::string>{"event land @500", "complete Jump @500", "event touch1Info @906"}));
}

TEST_F(SkeletonAnimationTest, QueuedAnimationsStartAfterTheirDelay) {
  character->SetAnimation(0, "Jump", false);
  character->AddAnimation(0, "Wave", true, 0);  // at the end of Jump
  // Frame 31 is at 0.484 s, just short of Jump's end; two more reach 0.516 s, one frame past it.
  Frames(31);
  EXPECT_EQ(character->CurrentAnimationName(0), "Jump");
  Frames(2);
  EXPECT_EQ(character->CurrentAnimationName(0), "Wave");
  EXPECT_NEAR(character->TrackTime(0), kFrame, 1e-6) << "the time past Jump's end is played on Wave";

  character->SetAnimation(1, "Wave", true);
  character->AddAnimation(1, "Blink", false, 0.3f);  // 0.3 s after Wave started
  // 19 frames are 0.297 s and 20 are 0.3125 s, so the change at 0.3 s falls between the two
  // checks.
  Frames(19);
  EXPECT_EQ(character->CurrentAnimationName(1), "Wave");
  Frames(1);
  EXPECT_EQ(character->CurrentAnimationName(1), "Blink");

  character->ClearTracks();
  character->AddAnimation(2, "Jump", false, 0.2f);  // an empty track waits first
  // After 5 frames, 0.078 s, the 0.2 s wait is still running and the track time stays at 0. After
  // 15 frames, 0.234 s, only the 0.034 s beyond the wait has been played.
  Frames(5);
  EXPECT_EQ(character->TrackTime(2), 0);
  Frames(10);
  EXPECT_NEAR(character->TrackTime(2), 15 * kFrame - 0.2, 1e-5);
}

TEST_F(SkeletonAnimationTest, TimeScalesSpeedUpAndFreeze) {
  character->timeScale = 2;
  character->SetAnimation(0, "Jump", false);
  Frames(15);  // 0.23 s of game time, 0.47 s of character time
  EXPECT_TRUE(log.empty());
  // The 16th frame at double speed lands exactly on 0.5 s, where both the event and the completion
  // are logged.
  Frames(1);
  EXPECT_EQ(log.size(), 2u);
  log.clear();
  character->timeScale = 1;
  character->SetAnimation(0, "Wave", true);
  Time::setTimeScale(0);
  Frames(100);
  EXPECT_TRUE(log.empty()) << "game time stands still";
  EXPECT_EQ(character->TrackTime(0), 0);
}

TEST_F(SkeletonAnimationTest, MixFadesFromThePreviousPose) {
  // 0.125 s is eight frames, so four frames are half the fade: the arm goes from 90 to 45 and the
  // body's scale from 1 to 1.5. The 45 also depends on Reach having had full weight, so the first
  // animation on an empty track must not fade in.
  character->defaultMix = 0.125f;
  character->SetAnimation(0, "Reach", true);
  Frames(1);
  character->SetAnimation(0, "Grow", true);  // keys no arm rotation: the arm fades back to 0
  Frames(4);  // half-way through the mix
  const SkeletonPose pose = character->CurrentPose();
  EXPECT_NEAR(pose.bones[static_cast<std::size_t>(data->FindPart("arm"))].rotation, 45, 1e-3);
  EXPECT_NEAR(pose.bones[static_cast<std::size_t>(data->FindPart("body"))].scale.x, 1.5f, 1e-3);
  Frames(5);
  EXPECT_NEAR(character->CurrentPose().bones[static_cast<std::size_t>(data->FindPart("arm"))].rotation, 0, 1e-3);
}

TEST_F(SkeletonAnimationTest, QuadsFollowDrawOrderAndDressWearsTheClothes) {
  std::vector<DrawQuad> quads;
  character->CollectQuads(quads);
  // No clothes yet: body, arm, hand and the open eyes.
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_EQ(quads[0].picture, data->Parts()[static_cast<std::size_t>(data->FindPart("body"))].picture);
  // The body's picture is 20 by 50 with its pivot at (10, 0) on the origin. Corner 0 is its lower
  // left and corner 2 the opposite one, at the upper right.
  ExpectPoint(quads[0].corners[0], {-10, 0});
  ExpectPoint(quads[0].corners[2], {10, 50});

  auto clothes = std::make_shared<Picture>(40, 60);  // drawn at twice the rig's size
  character->SetClothes(clothes);
  character->SetAnimation(0, "Blink", true);
  Frames(16);  // eyes closed
  // Emptied before each reuse so the counts describe a single collection.
  quads.clear();
  character->CollectQuads(quads);
  ASSERT_EQ(quads.size(), 5u);
  EXPECT_EQ(quads[1].picture, clothes) << "the dress comes right after the body";
  ExpectPoint(quads[1].corners[2], {10, 30});  // at the rig's size
  // The closed eyes are drawn last because the only part with a higher order, the spare, is
  // hidden.
  EXPECT_EQ(quads[4].picture, data->Parts()[static_cast<std::size_t>(data->FindPart("eyesClosed"))].picture);

  object->SetActive(false);
  quads.clear();
  character->CollectQuads(quads);
  EXPECT_TRUE(quads.empty());
}

TEST_F(SkeletonAnimationTest, UnknownAnimationsAndTracksLeaveTheTrackAlone) {
  character->SetAnimation(0, "Wave", true);
  EXPECT_FALSE(character->SetAnimation(0, "wave", true)) << "names match exactly";
  EXPECT_FALSE(character->SetAnimation(-1, "Jump", false));
  // kMaxTracks is the first index out of range. A refused call returns false and leaves what the
  // track is playing.
  EXPECT_FALSE(character->SetAnimation(SkeletonAnimation::kMaxTracks, "Jump", false));
  EXPECT_FALSE(character->AddAnimation(0, "Nope", false, 0));
  EXPECT_EQ(character->CurrentAnimationName(0), "Wave");
  EXPECT_EQ(character->CurrentAnimationName(5), "");
}

TEST_F(SkeletonAnimationTest, AbsurdStepsStayBounded) {
  character->SetAnimation(0, "Wave", true);
  character->Update(1e30f);
  // Wave gives at most two notices per cycle, an event and a completion, so the limit of 12 allows
  // about six cycles.
  EXPECT_LE(log.size(), 12u) << "a few cycles' worth of notices, not one per cycle";
  const float time = character->TrackTime(0);
  // NaN is not equal even to itself, so the comparison below would fail if it ever got into the
  // track time. The negative step must not rewind the track either.
  character->Update(std::nanf(""));
  character->Update(-1);
  EXPECT_EQ(character->TrackTime(0), time);
}

TEST(SkeletonDataTest, BadRigsAndAnimationsAreRefusedWithAReason) {
  struct Case {
    const char* label;
    const char* rig;
    const char* animations;
  };
  // Each case breaks just one of the two texts and pairs it with a good one, so the refusal can
  // only come from the broken side.
  const Case cases[] = {
      {"not JSON", "{parts", kAnimations},
      {"no parts", R"({"parts": []})", kAnimations},
      {"unknown parent", R"({"parts": [{"name": "a", "parent": "ghost"}]})", kAnimations},
      {"parent loop", R"({"parts": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})", kAnimations},
      {"twice the same name", R"({"parts": [{"name": "a"}, {"name": "a"}]})", kAnimations},
      {"wrong types", R"({"parts": [{"name": 5}]})", kAnimations},
      {"animations not JSON", kRig, "[1, 2"},
      {"no animations", kRig, R"({"slots": []})"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a reason left by an earlier case cannot satisfy a later
    // one.
    std::string error;
    EXPECT_EQ(SkeletonData::Parse(c.rig, c.animations, TestPicture, &error), nullptr) << c.label;
    EXPECT_FALSE(error.empty()) << c.label;
  }
}

TEST(SkeletonDataTest, UnknownNamesInsideAnimationsAreSkippedNotFatal) {
  // Holds an unknown part in a slot, an unknown bone, a rotate entry of the wrong type, an unknown
  // slot and an event without a name. Each is dropped by itself while Idle and its duration
  // survive.
  const char* animations = R"({
    "slots": [{"name": "eyes", "attachments": ["eyesOpen", "nose", "hand"], "default": "nose"}],
    "animations": {"Idle": {"duration": 2, "bones": {"tail": {"rotate": [{"time": 0, "angle": 5}]},
                                                     "arm": {"rotate": "sideways"}},
                            "slots": {"ears": [{"time": 0, "attachment": "eyesOpen"}]},
                            "events": [{"time": 1}]}}
  })";
  std::string error;
  const auto data = SkeletonData::Parse(kRig, animations, TestPicture, &error);
  ASSERT_TRUE(data) << error;
  ASSERT_NE(data->FindAnimation("Idle"), nullptr);
  EXPECT_FLOAT_EQ(data->FindAnimation("Idle")->Duration(), 2);
  EXPECT_TRUE(data->FindAnimation("Idle")->Events().empty());
  // The rig's slot keeps its parts and its default; the animations may add a part to it.
  const SkeletonSlot& eyes = data->Slots()[static_cast<std::size_t>(data->FindSlot("eyes"))];
  // The added part goes after the rig's own two. A part the slot already has is not repeated, and
  // the unknown "nose" is neither added nor taken as the default.
  EXPECT_EQ(eyes.parts, (std::vector<int>{data->FindPart("eyesOpen"), data->FindPart("eyesClosed"), data->FindPart("hand")}));
  EXPECT_EQ(eyes.defaultPart, data->FindPart("eyesOpen"));
}

TEST(SkeletonDataTest, RigsWithoutSlotsGetThemFromTheAnimations) {
  const char* rig = R"({"parts": [
    {"name": "head", "image": "Test/body", "drawOrder": 2},
    {"name": "smile", "image": "Test/eyes", "parent": "head", "drawOrder": 1},
    {"name": "open", "image": "Test/eyes", "parent": "head", "drawOrder": 3}]})";
  const char* animations = R"({
    "slots": [{"name": "mouth", "attachments": ["smile", "open"], "default": "smile"}],
    "animations": {"Talk": {"duration": 1, "slots": {"mouth": [{"time": 0.5, "attachment": "open"}]}}}})";
  std::string error;
  const auto data = SkeletonData::Parse(rig, animations, TestPicture, &error);
  ASSERT_TRUE(data) << error;
  // Holds part indices from back to front, not the order values: smile is part 1 with order 1,
  // head is part 0 with order 2, and open is part 2 with order 3. This rig also spells the key
  // "drawOrder" where the other uses "order".
  EXPECT_EQ(data->DrawOrder(), (std::vector<int>{1, 0, 2}));
  Scene scene;
  SkeletonAnimation& face = scene.CreateObject("face").AddComponent<SkeletonAnimation>();
  face.SetSkeletonData(data);
  scene.Start();
  EXPECT_TRUE(face.PartVisible("smile"));
  EXPECT_FALSE(face.PartVisible("open"));
  face.SetAnimation(0, "Talk", false);
  // 0.6 s is past the single key at 0.5 s, so the slot has switched from its default to the open
  // mouth.
  face.Update(0.6f);
  EXPECT_FALSE(face.PartVisible("smile"));
  EXPECT_TRUE(face.PartVisible("open"));
}

}  // namespace
}  // namespace glimmer
