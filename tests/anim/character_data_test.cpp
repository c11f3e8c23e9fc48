/*
 * Checks the character's authored animations against the rig and against what the game's
 * controllers ask of them. Names are compared on the raw JSON, while poses, events and playback go
 * through SkeletonData as loaded. The tests work on the authored file, and the first one ties the
 * installed copy to it byte for byte, so that their results hold for both. The last test plays a
 * whole chain of animations in a scene and so also depends on their lengths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/skeleton_animation.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The authored file comes from the source tree, the installed one from the resources; both
// directories are set by the build through macros.
const fs::path kSourceAnimations = fs::path(GLIMMER_CHARACTER_SOURCE_DIR) / "animations.json";
const fs::path kInstalledAnimations = fs::path(GLIMMER_TEST_RESOURCE_DIR) / "Character" / "animations.json";

// The art's rig once it has been drawn; until then the provisional one kept with these tests.
fs::path RigFile() {
  const fs::path real = fs::path(GLIMMER_TEST_RESOURCE_DIR) / "Character" / "rig.json";
  if (fs::exists(real)) return real;
  return fs::path(GLIMMER_TEST_SOURCE_DIR) / "data" / "provisional_rig.json";
}

// Reads in binary mode so that line endings are compared as they stand. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Parsing without exceptions: bad or empty text gives a discarded value, which callers have to
// test for before using it.
Json ReadJson(const fs::path& path) { return Json::parse(ReadText(path), nullptr, false); }

// The rig's parts, and for each slot the parts it chooses between.
struct RigNames {
  std::set<std::string> parts;
  std::map<std::string, std::set<std::string>> slots;
};

RigNames ReadRigNames() {
  const Json rig = ReadJson(RigFile());
  RigNames names;
  // An unreadable rig comes back as empty sets; the caller turns that into a failure by requiring
  // at least one part.
  if (rig.is_discarded()) return names;
  for (const Json& part : rig["parts"]) {
    names.parts.insert(part.value("name", ""));
    if (part.contains("slot")) names.slots[part["slot"].get<std::string>()].insert(part.value("name", ""));
  }
  return names;
}

// The names the game's controllers ask for, letter for letter.
const std::vector<std::string> kAnimationNames = {"Idle",       "Info screen",    "Play screen",        "dialog box",
                                                  "dialog box_loop", "welcome screen", "welcome screen_loop"};
// Animations that the controllers play looping and that must therefore join end to start.
const std::vector<std::string> kLooped = {"Idle", "dialog box_loop", "welcome screen_loop"};

std::shared_ptr<SkeletonData> LoadCharacter() {
  std::string error;
  auto data = SkeletonData::Load(RigFile(), kSourceAnimations, nullptr, &error);
  // Only an EXPECT, because ASSERT cannot be used in a function that returns a value; each caller
  // therefore asserts the pointer before using it.
  EXPECT_TRUE(data) << error;
  return data;
}

TEST(CharacterDataTest, InstalledCopyMatchesTheAuthoredFile) {
  ASSERT_TRUE(fs::exists(kInstalledAnimations)) << "the content step copies it into the resources";
  EXPECT_EQ(ReadText(kInstalledAnimations), ReadText(kSourceAnimations));
}

TEST(CharacterDataTest, HasTheSevenAnimationsAndTheFourInfoEventsInOrder) {
  const auto data = LoadCharacter();
  ASSERT_TRUE(data);
  for (const std::string& name : kAnimationNames) {
    const SkeletonClip* clip = data->FindAnimation(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->Duration(), 0.5f) << name;
    // A clip without bone timelines would load and play but leave the character still.
    EXPECT_FALSE(clip->BoneTimelines().empty()) << name << " moves something";
  }
  // The info panel shows a sparkle at each touch and the circle when the finger comes back.
  std::vector<std::string> events;
  for (const SkeletonEvent& e : data->FindAnimation("Info screen")->Events()) events.push_back(e.name);
  // The whole list is compared, so a missing, extra or reordered event fails as well as a misspelt
  // one.
  EXPECT_EQ(events, (std::vector<std::string>{"touch1Info", "touch1BackInfo", "touch2Info", "touch2BackInfo"}));
}

TEST(CharacterDataTest, EveryNameInTheAnimationsIsInTheRig) {
  RigNames rig = ReadRigNames();
  ASSERT_FALSE(rig.parts.empty()) << RigFile();
  const Json animations = ReadJson(kSourceAnimations);
  ASSERT_FALSE(animations.is_discarded());
  // The animation file may add attachments to a slot beyond those in the rig. They must be parts
  // of the rig, and they are merged before the keys are checked, since the keys may use them.
  if (animations.contains("slots")) {
    for (const Json& slot : animations["slots"]) {
      for (const Json& part : slot["attachments"]) {
        EXPECT_TRUE(rig.parts.count(part.get<std::string>())) << part;
        rig.slots[slot["name"].get<std::string>()].insert(part.get<std::string>());
      }
    }
  }
  EXPECT_TRUE(rig.slots.count("eyes") && rig.slots.count("mouth")) << "blinks and talking need both";
  for (const auto& [name, body] : animations["animations"].items()) {
    for (const auto& [bone, channels] : body["bones"].items()) EXPECT_TRUE(rig.parts.count(bone)) << name << ": " << bone;
    if (!body.contains("slots")) continue;
    for (const auto& [slot, keys] : body["slots"].items()) {
      // An assertion, because the lookup with [] below would quietly create an empty set for an
      // unknown slot.
      ASSERT_TRUE(rig.slots.count(slot)) << name << ": " << slot;
      for (const Json& key : keys) {
        // A key without an attachment reads as an empty name and fails unless the slot lists such
        // a name.
        EXPECT_TRUE(rig.slots[slot].count(key.value("attachment", ""))) << name << ": " << key.dump();
      }
    }
  }
}

TEST(CharacterDataTest, LoopsJoinAndTheWelcomeHandsOverToItsLoop) {
  const auto data = LoadCharacter();
  ASSERT_TRUE(data);
  // Each sample starts from a fresh setup pose, so bones that an animation leaves alone compare at
  // their setup values and nothing carries over from an earlier sample.
  auto poseAt = [&](const std::string& name, float time) {
    SkeletonPose pose = data->SetupPose();
    data->FindAnimation(name)->Apply(time, pose);
    return pose;
  };
  // Bones and parts share one order, so the index of a bone also finds its name. Rotations are
  // compared as plain numbers: an animation that ends at 360 after starting at 0 does not count as
  // joined. Slot attachments are not compared.
  auto expectSame = [&](const SkeletonPose& a, const SkeletonPose& b, const std::string& what) {
    for (std::size_t i = 0; i < a.bones.size(); ++i) {
      const std::string& part = data->Parts()[i].name;
      EXPECT_NEAR(a.bones[i].rotation, b.bones[i].rotation, 1e-3) << what << " " << part;
      EXPECT_NEAR(a.bones[i].translation.x, b.bones[i].translation.x, 1e-3) << what << " " << part;
      EXPECT_NEAR(a.bones[i].translation.y, b.bones[i].translation.y, 1e-3) << what << " " << part;
      EXPECT_NEAR(a.bones[i].scale.x, b.bones[i].scale.x, 1e-3) << what << " " << part;
      EXPECT_NEAR(a.bones[i].scale.y, b.bones[i].scale.y, 1e-3) << what << " " << part;
    }
  };
  for (const std::string& name : kLooped) {
    // The end of a loop is followed by its start, so any difference between the two would show as
    // a jump in each cycle.
    expectSame(poseAt(name, 0), poseAt(name, data->FindAnimation(name)->Duration()), name);
  }
  expectSame(poseAt("welcome screen", data->FindAnimation("welcome screen")->Duration()),
             poseAt("welcome screen_loop", 0), "welcome screen -> welcome screen_loop");
}

TEST(CharacterDataTest, InfoPanelCycleRunsOnTheRealData) {
  // The info panel's chain: "Info screen" -> "welcome screen" -> "welcome screen_loop" -> "Idle".
  Time::Reset();
  const auto data = LoadCharacter();
  ASSERT_TRUE(data);
  Scene scene;
  SkeletonAnimation& girl = scene.CreateObject("girl").AddComponent<SkeletonAnimation>();
  girl.SetSkeletonData(data);
  std::vector<std::string> heard;
  girl.onEvent = [&](const std::string& name) { heard.push_back(name); };
  // The completion is noted first and then starts the next animation on the same track, so the
  // list shows the order of the chain.
  girl.onComplete = [&](int track, const std::string& name) {
    heard.push_back("end " + name);
    if (name == "Info screen") girl.SetAnimation(track, "welcome screen", false);
    // Played once in spite of its name: it has to complete for the chain to reach Idle, the only
    // one set to loop.
    if (name == "welcome screen") girl.SetAnimation(track, "welcome screen_loop", false);
    if (name == "welcome screen_loop") girl.SetAnimation(track, "Idle", true);
  };
  scene.Start();
  girl.SetAnimation(0, "Info screen", false);
  // 11 s at 60 frames a second. That must cover the three single animations and exactly one
  // finished cycle of Idle, so a change to any of their lengths can change the expected list.
  for (int i = 0; i < 60 * 11; ++i) scene.Tick(1.0 / 60);
  EXPECT_EQ(heard, (std::vector<std::string>{"touch1Info", "touch1BackInfo", "touch2Info", "touch2BackInfo",
                                             "end Info screen", "end welcome screen", "end welcome screen_loop",
                                             "end Idle"}));
  EXPECT_EQ(girl.CurrentAnimationName(0), "Idle");
  // There is no fixture here, so the shared clock is put back by hand.
  Time::Reset();
}

}  // namespace
}  // namespace glimmer
