/*
 * Pins down the order in which a Scene calls its components, from creation through frames, hiding
 * and pausing to destruction. Recorder components append each call to one shared list, and the
 * tests compare that list with the exact sequence expected, clearing it between phases.
 * Scene::Start, Tick, SetAppPaused and EndFrame drive the calls. The last test covers paths and
 * parents instead and records nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace glimmer {
namespace {

// Shared by all recorders, so the list shows the order between components and not just within one.
std::vector<std::string> calls;

// Writes each call as label:event, such as a:create, so one comparison checks both who was called
// and when.
class Recorder : public Component {
 public:
  explicit Recorder(std::string label) : label_(std::move(label)) {}

 protected:
  void OnCreate() override { calls.push_back(label_ + ":create"); }
  void OnEnable() override { calls.push_back(label_ + ":enable"); }
  void OnDisable() override { calls.push_back(label_ + ":disable"); }
  void OnFirstFrame() override { calls.push_back(label_ + ":first"); }
  void OnFrame() override { calls.push_back(label_ + ":frame"); }
  void OnAppPause(bool paused) override { calls.push_back(label_ + (paused ? ":pause" : ":resume")); }
  void OnDestroy() override { calls.push_back(label_ + ":destroy"); }

 private:
  std::string label_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  // The call list and the clock outlive a single test, so both are reset here to keep tests
  // independent of each other.
  void SetUp() override {
    calls.clear();
    Time::Reset();
  }
};

TEST_F(LifecycleTest, EngineOrderFromBuildToDestruction) {
  Scene scene;
  SceneObject& root = scene.CreateObject("root");
  root.AddComponent<Recorder>("a");
  SceneObject& hidden = root.CreateChild("hidden");
  // Hidden before the component is added, so starting the scene must leave h without even a create
  // call.
  hidden.SetActive(false);
  hidden.AddComponent<Recorder>("h");
  EXPECT_TRUE(calls.empty()) << "nothing runs before the scene starts";

  scene.Start();
  EXPECT_EQ(calls, (std::vector<std::string>{"a:create", "a:enable"}));

  calls.clear();
  scene.Tick(0.016);
  scene.Tick(0.016);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:first", "a:frame", "a:frame"}));

  calls.clear();
  // The first activation brings the create and enable calls that Start left out, and the tick then
  // adds h's first-frame call.
  hidden.SetActive(true);
  scene.Tick(0.016);
  // Every first-frame call of a frame comes before its per-frame calls.
  EXPECT_EQ(calls, (std::vector<std::string>{"h:create", "h:enable", "h:first", "a:frame", "h:frame"}));

  calls.clear();
  scene.SetAppPaused(true);
  scene.SetAppPaused(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:pause", "h:pause", "a:resume", "h:resume"}));

  calls.clear();
  // Destroying the root takes its child along. The expected order is child before parent, and
  // disable before destroy for each.
  scene.Destroy(root);
  EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
  scene.EndFrame();
  EXPECT_EQ(calls, (std::vector<std::string>{"h:disable", "h:destroy", "a:disable", "a:destroy"}));
  EXPECT_EQ(scene.ComponentCount(), 0u);
}

TEST_F(LifecycleTest, HidingAParentDisablesTheSubtreeAndShowingItAgainEnablesIt) {
  Scene scene;
  SceneObject& panel = scene.CreateObject("panel");
  SceneObject& button = panel.CreateChild("button");
  button.AddComponent<Recorder>("b");
  scene.Start();
  EXPECT_TRUE(button.ActiveInHierarchy());

  calls.clear();
  // Hiding the parent leaves the button's own flag set, which is why showing the parent is enough
  // to enable it again.
  panel.SetActive(false);
  EXPECT_FALSE(button.ActiveInHierarchy());
  EXPECT_TRUE(button.ActiveSelf());
  scene.Tick(0.016);
  panel.SetActive(true);
  // No frame call appears because the only tick ran while the panel was hidden, and create is not
  // repeated.
  EXPECT_EQ(calls, (std::vector<std::string>{"b:disable", "b:enable"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectIsNeverCreatedNorDestroyedVisibly) {
  Scene scene;
  SceneObject& o = scene.CreateObject("o");
  o.SetActive(false);
  o.AddComponent<Recorder>("x");
  scene.Start();
  scene.Tick(0.016);
  // A component that was never created gets no destroy call either, so the two stay paired.
  scene.Destroy(o);
  scene.EndFrame();
  EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, SwitchingTheComponentItself) {
  Scene scene;
  SceneObject& o = scene.CreateObject("o");
  auto& r = o.AddComponent<Recorder>("r");
  scene.Start();
  // Uses up the first-frame call, so the list below shows that enabling again does not repeat it.
  scene.Tick(0.016);
  calls.clear();
  r.SetEnabled(false);
  scene.Tick(0.016);
  r.SetEnabled(true);
  scene.Tick(0.016);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:disable", "r:enable", "r:frame"}));
}

TEST_F(LifecycleTest, FindByPathAndReparent) {
  Scene scene;
  SceneObject& canvas = scene.CreateObject("Canvas");
  SceneObject& menu = canvas.CreateChild("panelMain");
  SceneObject& play = menu.CreateChild("playButton");
  EXPECT_EQ(scene.Find("Canvas/panelMain/playButton"), &play);
  EXPECT_EQ(scene.Find("Canvas/nothing"), nullptr);
  EXPECT_EQ(play.Path(), "Canvas/panelMain/playButton");
  // The object keeps its identity when it moves: the new path finds the same play.
  play.SetParent(&canvas);
  EXPECT_EQ(scene.Find("Canvas/playButton"), &play);
  canvas.SetParent(&play);  // a cycle is refused
  EXPECT_EQ(canvas.Parent(), nullptr);
}

}  // namespace
}  // namespace glimmer
