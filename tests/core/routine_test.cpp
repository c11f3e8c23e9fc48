/*
 * Tests the coroutines a component runs: when they resume, what they can wait for and how they
 * end. The routines at the top report through references to locals of the test, so those locals
 * must outlive the routine. The fixture starts a scene with one active host, and each test hands
 * routines to that host and advances the clock with Tick. BeginFrame and EndFrame are called
 * separately where the moment between them matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace glimmer {
namespace {

class Host : public Component {};

// A request that finishes when the test sets done, so the test decides in which frame the waiting
// routine may go on.
struct Flag : AsyncOperation {
  bool done = false;
  bool IsDone() const override { return done; }
  float Progress() const override { return done ? 1.0f : 0.0f; }
};

class RoutineTest : public ::testing::Test {
 protected:
  // The scene must be started and the host active before a test begins, because a host on an
  // inactive object starts no routine. The raw pointers refer to objects held by scene_ and are
  // valid as long as it is.
  void SetUp() override {
    Time::Reset();
    object_ = &scene_.CreateObject("host");
    host_ = &object_->AddComponent<Host>();
    scene_.Start();
  }
  Scene scene_;
  SceneObject* object_ = nullptr;
  Host* host_ = nullptr;
};

Routine CountFrames(int& counter, int frames) {
  for (int i = 0; i < frames; ++i) {
    co_await NextFrame();
    ++counter;
  }
}

// Coroutines take what they use as parameters: a capturing lambda's closure dies before the
// routine resumes.
Routine TwoFrames(std::vector<std::string>& log) {
  log.push_back("start");
  co_await NextFrame();
  log.push_back("frame1");
  co_await NextFrame();
  log.push_back("frame2");
}

Routine SetAfterGameSeconds(bool& flag, double seconds) {
  co_await WaitSeconds(seconds);
  flag = true;
}

Routine SetAfterRealSeconds(bool& flag, double seconds) {
  co_await WaitRealSeconds(seconds);
  flag = true;
}

// Goes through four kinds of wait and logs after each, so the last entry tells how far it got. The
// request is passed by value, so the coroutine holds its own share of it.
Routine WaitForEverything(bool& condition, std::shared_ptr<Flag> request, int& childFrames,
                          std::vector<std::string>& log) {
  co_await WaitUntil([&condition] { return condition; });
  log.push_back("condition");
  co_await WaitFor(std::shared_ptr<const AsyncOperation>(request));
  log.push_back("request");
  // Awaiting another routine runs it as a child; this one goes on only after the child has
  // finished both frames.
  co_await CountFrames(childFrames, 2);
  log.push_back("child");
  co_await EndOfFrame();
  log.push_back("end-of-frame");
}

// A local whose destructor records that the frame was destroyed.
struct Witness {
  bool* destroyed;
  ~Witness() { *destroyed = true; }
};

// The two flags tell the endings apart: a routine ended during its wait sets destroyed but not
// resumed, while one that runs to its end sets both.
Routine WitnessedWait(bool& resumed, bool& destroyed) {
  Witness witness{&destroyed};
  co_await WaitSeconds(0.5);
  resumed = true;
}

Routine HideOwnObject(SceneObject& object, int& steps) {
  co_await NextFrame();
  ++steps;
  object.SetActive(false);
  ++steps;  // still runs: the routine is only ended at its next wait
  co_await NextFrame();
  ++steps;
}

Routine SetAtOnce(bool& ran) {
  ran = true;
  // Makes the function a coroutine; without it there would be no Routine to return.
  co_return;
}

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWaitThenOncePerFrame) {
  std::vector<std::string> log;
  host_->StartRoutine(TwoFrames(log));
  EXPECT_EQ(log, std::vector<std::string>{"start"});
  scene_.Tick(0.016);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "frame1"}));
  scene_.Tick(0.016);
  // One tick more than the routine needs: the log stays at three entries and nothing is resumed
  // after the end.
  scene_.Tick(0.016);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(host_->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, GameSecondsFreezeAtTimeScaleZeroWhileRealSecondsGoOn) {
  bool game = false, real = false;
  host_->StartRoutine(SetAfterGameSeconds(game, 1.0));
  host_->StartRoutine(SetAfterRealSeconds(real, 1.0));
  Time::setTimeScale(0);
  // Twenty ticks of 0.1 pass two real seconds but no game time.
  for (int i = 0; i < 20; ++i) scene_.Tick(0.1);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  Time::setTimeScale(1);
  // Nine ticks bring game time to about 0.9 of the 1.0 second. The last step is 0.11 because ten
  // additions of 0.1 in floating point can end just below 1.0.
  for (int i = 0; i < 9; ++i) scene_.Tick(0.1);
  EXPECT_FALSE(game);
  scene_.Tick(0.11);
  EXPECT_TRUE(game);
}

TEST_F(RoutineTest, WaitsForConditionRequestChildAndEndOfFrame) {
  bool condition = false;
  auto request = std::make_shared<Flag>();
  std::vector<std::string> log;
  int childFrames = 0;
  host_->StartRoutine(WaitForEverything(condition, request, childFrames, log));
  scene_.Tick(0.016);
  EXPECT_TRUE(log.empty());
  condition = true;
  scene_.Tick(0.016);
  EXPECT_EQ(log, std::vector<std::string>{"condition"});
  scene_.Tick(0.016);
  request->done = true;
  // The request is seen as done in this tick, and the child starts at once and waits for the next
  // frame, so its first count comes one tick later.
  scene_.Tick(0.016);
  EXPECT_EQ(log.back(), "request");
  scene_.Tick(0.016);
  EXPECT_EQ(childFrames, 1);
  // Opens the frame without closing it, to show that the child's last step and the caller's
  // resumption both come before the end-of-frame wait is released.
  scene_.BeginFrame(0.016);
  EXPECT_EQ(childFrames, 2);
  EXPECT_EQ(log.back(), "child") << "the caller resumes in the frame its child ends";
  scene_.EndFrame();
  EXPECT_EQ(log.back(), "end-of-frame");
}

TEST_F(RoutineTest, StoppingOrDisablingEndsRoutinesWithoutResumingThem) {
  struct Case {
    const char* name;
    void (*stop)(Host&, SceneObject&, RoutineId);
  };
  const Case cases[] = {
      {"StopRoutine", [](Host& h, SceneObject&, RoutineId id) { h.StopRoutine(id); }},
      {"StopAllRoutines", [](Host& h, SceneObject&, RoutineId) { h.StopAllRoutines(); }},
      {"disable component", [](Host& h, SceneObject&, RoutineId) { h.SetEnabled(false); }},
      {"hide object", [](Host&, SceneObject& o, RoutineId) { o.SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have left the component disabled or the object hidden, and then
    // StartRoutine would start nothing.
    host_->SetEnabled(true);
    object_->SetActive(true);
    bool resumed = false, destroyed = false;
    const RoutineId id = host_->StartRoutine(WitnessedWait(resumed, destroyed));
    ASSERT_TRUE(host_->IsRoutineRunning(id));
    c.stop(*host_, *object_, id);
    // Checked before any tick: stopping destroys the coroutine's locals immediately, not at the
    // next frame.
    EXPECT_TRUE(destroyed);
    // Advances 3 seconds, six times the 0.5 second wait, so a routine that was still alive would
    // have resumed.
    for (int i = 0; i < 60; ++i) scene_.Tick(0.05);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(host_->IsRoutineRunning(id));
  }
}

TEST_F(RoutineTest, ARoutineThatHidesItsOwnObjectRunsOnlyToItsNextWait) {
  int steps = 0;
  host_->StartRoutine(HideOwnObject(*object_, steps));
  for (int i = 0; i < 5; ++i) scene_.Tick(0.016);
  // The first tick counts 1, hides the object and counts 2; the wait that follows ends the
  // routine, so the third count is not reached.
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(host_->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, InactiveComponentStartsNothing) {
  object_->SetActive(false);
  bool ran = false;
  const RoutineId id = host_->StartRoutine(SetAtOnce(ran));
  // An empty id converts to false, which is how a caller learns that nothing was started. Not even
  // the part before the first wait has run.
  EXPECT_FALSE(id);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace glimmer
