// The script player on a small scene of its own: where taps land, how long waits last, what
// expectations report. The shell tests play the real game with it.
#include "app/script_player.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/input.h"
#include "platform/device/screen.h"
#include "platform/sdl/sdl_runtime.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "scene/scene_kit.h"

namespace glimmer {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 400;
// Shared by the world canvas and its cameras. A camera sees the canvas only if its culling mask
// has this bit, 1 << 5 = 32.
constexpr int kWorldLayer = 5;

// Records the frames in which finger events reach the game.
class TouchRecorder : public Component {
 public:
  struct Seen {
    std::uint64_t frame;
    TouchPhase phase;
  };
  // Grows over the whole test, across several calls of Play, so a test reads it by position from
  // the start.
  std::vector<Seen> seen;

 protected:
  // Only the start and the end of a touch are kept, so a finger held for many frames adds one
  // entry and not one for each frame.
  void OnFrame() override {
    for (const Touch& touch : Input::touches()) {
      if (touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Ended) {
        seen.push_back({Time::frameCount(), touch.phase});
      }
    }
  }
};

// Gives each test a runtime, a scene and a preference store of its own. Play is the way in: it
// parses a script and runs it against them, and the tests then read the click counters, the
// recorder and framesRun_.
class ScriptPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetThreshold(LogLevel::Warning);
    // An in-memory store keeps the tests away from preferences saved on the machine and starts
    // each test without keys.
    PreferenceStore::Install(PreferenceStore::OpenInMemory());
    RuntimeOptions options;
    options.profile = DeviceProfile{"small", kWidth, kHeight, {0, 0, kWidth, kHeight}};
    options.headless = true;
    options.drawText = false;
    runtime_ = SdlRuntime::Create(options);
    // A fatal failure here makes GoogleTest skip the test body, so the tests may use runtime_
    // without checking it.
    ASSERT_TRUE(runtime_);
    // Input and Time are static and outlive a test. Without the resets, touches and frame counts
    // from the test before would carry over.
    Input::Reset();
    Time::Reset();
    scene_ = std::make_unique<Scene>();

    // A screen canvas with two buttons placed as mirror images of each other, top and bottom.
    SceneObject& canvas = scene_->CreateObject("Canvas");
    canvas.AddComponent<Canvas>().FitToScreen(kWidth, kHeight);
    // Offsets are in canvas units, not pixels: 300 pixels from the middle of a screen 400 high
    // would fall outside it.
    kit::MakeButton(canvas, "top", "", {0, 300}, {120, 120}, [this] { ++topClicks_; });
    kit::MakeButton(canvas, "bottom", "", {0, -300}, {120, 120}, [this] { ++bottomClicks_; });
    // The button belongs to the scene, and hidden_ merely points at it. Tests show it again to see
    // how waits and taps treat an object that is not active.
    hidden_ = &kit::MakeButton(canvas, "hidden", "", {0, 0}, {50, 50}, nullptr).Object();
    hidden_->SetActive(false);
    recorder_ = &canvas.AddComponent<TouchRecorder>();

    // A world canvas far from the origin, seen through a camera in the lower quarter of the screen.
    SceneObject& world = scene_->CreateObject("world");
    world.SetLayer(kWorldLayer);
    world.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
    // So far out, a world position mistaken for a screen point would miss the 200 x 400 screen
    // altogether.
    world.Transform().localPosition = {5000, 5000, 0};
    world.Transform().sizeDelta = {400, 200};
    // The button's centre lies at world x 5000 + 100 = 5100, y 5000.
    kit::MakeButton(world, "target", "", {100, 0}, {60, 60}, [this] { ++worldClicks_; });
    // The viewport is given in fractions of the screen: the full width and the lowest quarter of
    // the height, 200 x 100 pixels.
    AddCamera("worldCamera", {0, 0, 1, 0.25f}, true);
    // A camera of the same layer that is switched off must not decide where the target is.
    AddCamera("spareCamera", {0, 0.5f, 1, 0.25f}, false);
    scene_->Start();
  }

  // The scene goes first, while the runtime still exists. The store and the screen are shared by
  // the whole process and are put back so that the next test does not inherit them. This also runs
  // after a failed SetUp, when the pointers may still be empty.
  void TearDown() override {
    scene_.reset();
    runtime_.reset();
    PreferenceStore::Install(nullptr);
    Screen::Reset();
  }

  void AddCamera(const std::string& name, Rect viewport, bool active) {
    SceneObject& object = scene_->CreateObject(name);
    object.Transform().localPosition = {5000, 5000, -10};
    Camera& camera = object.AddComponent<Camera>();
    camera.viewport = viewport;
    // Half the visible height in world units. 200 units over a viewport 100 pixels high make 0.5
    // pixels a unit, so 200 pixels of width show 400 units.
    camera.orthographicSize = 100;
    camera.cullingMask = 1u << kWorldLayer;
    object.SetActive(active);
  }

  // Plays a script the way the program does; returns how it ended.
  ScriptPlayer::Step Play(const std::string& text, std::string* failure = nullptr) {
    std::string error;
    auto script = GameScript::Parse(text, error);
    // ASSERT macros need a function that returns void, so a bad script is reported with EXPECT and
    // then returned as Failed.
    EXPECT_TRUE(script) << error;
    if (!script) return ScriptPlayer::Step::Failed;
    ScriptPlayer player(std::move(*script));
    // Frames are counted for each script, while clicks, recorded touches and the state of the
    // scene carry on from one Play to the next.
    framesRun_ = 0;
    // 10000 frames are about 167 seconds of game time. A script that never ends becomes a failure
    // instead of a hanging test.
    for (int guard = 0; guard < 10000; ++guard) {
      // The player is asked first and runs commands until one of them needs a frame. Any answer
      // but RunFrame ends the script, so commands that need no frame are all done within a single
      // call.
      const ScriptPlayer::Step step = player.Advance(*scene_, *runtime_);
      if (step != ScriptPlayer::Step::RunFrame) {
        if (failure) *failure = player.Failure();
        return step;
      }
      runtime_->RunFrame(*scene_, 1.0 / 60);
      // The player measures waits in seconds by what it is told here, so this must be the same
      // step the runtime was given.
      player.FrameDone(1.0 / 60);
      ++framesRun_;
    }
    ADD_FAILURE() << "the script never ended";
    return ScriptPlayer::Step::Failed;
  }

  // The button's centre as a person names it: from the top-left corner of the screen.
  std::string TopLeftPointOf(const std::string& path) {
    // World rectangles count upwards from the bottom and scripts count downwards from the top, so
    // a centre at y 350 becomes 400 - 350 = 50. This holds for objects on the screen canvas, where
    // world units are pixels, and the object must exist.
    const Vector2 centre = scene_->Find(path)->Transform().WorldRect().Center();
    return std::to_string(centre.x) + " " + std::to_string(kHeight - centre.y);
  }

  std::unique_ptr<SdlRuntime> runtime_;
  std::unique_ptr<Scene> scene_;
  // Both raw pointers lead to objects owned by scene_ and are valid until TearDown destroys it.
  SceneObject* hidden_ = nullptr;
  TouchRecorder* recorder_ = nullptr;
  int topClicks_ = 0;
  int bottomClicks_ = 0;
  int worldClicks_ = 0;
  int framesRun_ = 0;
};

// The buttons mirror each other, so a forgotten flip of the y axis would click "bottom" instead of
// hitting nothing.
TEST_F(ScriptPlayerTest, ScreenPointsCountFromTheTopLeftCorner) {
  EXPECT_EQ(Play("tap " + TopLeftPointOf("Canvas/top") + "\n"), ScriptPlayer::Step::Finished);
  EXPECT_EQ(topClicks_, 1);
  EXPECT_EQ(bottomClicks_, 0);
}

TEST_F(ScriptPlayerTest, TapGoesDownAndComesUpOnDifferentFrames) {
  EXPECT_EQ(Play("tap @Canvas/bottom\n"), ScriptPlayer::Step::Finished);
  EXPECT_EQ(bottomClicks_, 1);
  ASSERT_EQ(recorder_->seen.size(), 2u);
  EXPECT_EQ(recorder_->seen[0].phase, TouchPhase::Began);
  EXPECT_EQ(recorder_->seen[1].phase, TouchPhase::Ended);
  // Exactly one frame apart: the press must be seen on a frame of its own, and a longer gap would
  // slow every tap.
  EXPECT_EQ(recorder_->seen[1].frame, recorder_->seen[0].frame + 1);
  // The frame that delivers the release has run before the next command.
  EXPECT_EQ(framesRun_, 2);
}

TEST_F(ScriptPlayerTest, ObjectsOnAWorldCanvasAreTappedThroughTheActiveCamera) {
  std::string why;
  // {0.5, 0.5} is the middle of the object. The result counts from the bottom of the screen,
  // unlike the points written in a script.
  const auto point = ScriptPlayer::ScreenPointOf(*scene_->Find("world/target"), {0.5f, 0.5f}, why);
  ASSERT_TRUE(point) << why;
  // The camera shows world (4800..5200, 4900..5100) in screen (0..200, 0..100): 0.5 pixels a unit.
  EXPECT_NEAR(point->x, 150, 0.01);
  // World y 5000 is 100 units above the lower edge of the view at 4900, hence 100 * 0.5 = 50.
  EXPECT_NEAR(point->y, 50, 0.01);
  EXPECT_EQ(Play("tap @world/target\n"), ScriptPlayer::Step::Finished);
  EXPECT_EQ(worldClicks_, 1);

  // The spare camera has the same layer and position but is inactive too, so nothing shows the
  // target and there is no point to give.
  scene_->Find("worldCamera")->SetActive(false);
  EXPECT_FALSE(ScriptPlayer::ScreenPointOf(*scene_->Find("world/target"), {0.5f, 0.5f}, why));
  EXPECT_NE(why.find("no active camera"), std::string::npos) << why;
}

TEST_F(ScriptPlayerTest, FractionsPlaceTheTapInsideTheObject) {
  std::string why;
  const SceneObject& top = *scene_->Find("Canvas/top");
  const Rect rect = top.Transform().WorldRect();
  const auto corner = ScriptPlayer::ScreenPointOf(top, {0, 0}, why);
  ASSERT_TRUE(corner) << why;
  // The fraction {0, 0} is the top-left corner. As the result counts upwards, its y is the upper
  // edge, rect.y + rect.height.
  EXPECT_FLOAT_EQ(corner->x, rect.x);
  EXPECT_FLOAT_EQ(corner->y, rect.y + rect.height) << "fractions count from the top";
  EXPECT_EQ(Play("tap @Canvas/top 0.9 0.1\n"), ScriptPlayer::Step::Finished);
  EXPECT_EQ(topClicks_, 1);
}

TEST_F(ScriptPlayerTest, WaitsLastTheirFramesOrTheirSeconds) {
  EXPECT_EQ(Play("wait 30f\n"), ScriptPlayer::Step::Finished);
  EXPECT_EQ(framesRun_, 30);
  EXPECT_EQ(Play("wait 1.5s\n"), ScriptPlayer::Step::Finished);
  // At 1/60 s a frame, 1.5 s are 90 frames. A sum of steps that fell just short through rounding
  // would show up here as 91.
  EXPECT_EQ(framesRun_, 90);
  // A wait of zero is over at once and costs no frame, in either unit.
  EXPECT_EQ(Play("wait 0f\nwait 0s\n"), ScriptPlayer::Step::Finished);
  EXPECT_EQ(framesRun_, 0);
}

// Shows an object once a number of frames have run, as a loading game shows its next screen.
class ShowLater : public Component {
 public:
  SceneObject* target = nullptr;
  int frames = 0;

 protected:
  void OnFrame() override {
    // The count passes zero once and then goes negative, so the object is shown a single time, on
    // the frame numbered by the starting value. A start at 0 never shows it.
    if (--frames == 0 && target) target->SetActive(true);
  }
};

TEST_F(ScriptPlayerTest, WaitForLastsUntilTheObjectIsShownOrItsLimit) {
  ShowLater& later = scene_->CreateObject("later").AddComponent<ShowLater>();
  later.target = hidden_;
  later.frames = 40;
  EXPECT_EQ(Play("wait-for @Canvas/hidden\ntap @Canvas/hidden\n"), ScriptPlayer::Step::Finished);
  // The object appears on frame 40 and the tap takes two more, 42 in all. The upper bound leaves
  // one frame of slack.
  EXPECT_GE(framesRun_, 40);
  EXPECT_LE(framesRun_, 43) << "waited on after the object was shown";

  // ShowLater has already fired and will not show the object again, so this time the wait must run
  // into its limit.
  hidden_->SetActive(false);
  std::string failure;
  EXPECT_EQ(Play("wait 1f\nwait-for @Canvas/hidden 0.5s\n", &failure), ScriptPlayer::Step::Failed);
  EXPECT_EQ(failure, "script line 2: wait-for: @Canvas/hidden was not shown within 0.5 s");
  // One frame for the first wait and 0.5 * 60 = 30 for the limit.
  EXPECT_NEAR(framesRun_, 31, 1);
  // An object that does not exist also uses up the limit, since it may still be created, but the
  // message tells it apart from one that stayed hidden.
  EXPECT_EQ(Play("wait-for @Canvas/nowhere 1s\n", &failure), ScriptPlayer::Step::Failed);
  EXPECT_NE(failure.find("never appeared"), std::string::npos) << failure;
}

TEST_F(ScriptPlayerTest, FingerEventsWaitForTheNextFrame) {
  const std::string top = TopLeftPointOf("Canvas/top");
  // The release is the last command and no frame follows it, so the script ends while the release
  // is still waiting to be delivered.
  EXPECT_EQ(Play("down 2 " + top + "\nmove 2 " + top + "\nwait 1f\nup 2\n"), ScriptPlayer::Step::Finished);
  EXPECT_EQ(framesRun_, 1) << "only the wait lets a frame pass";
  // Just the press has arrived so far.
  EXPECT_TRUE(recorder_->seen.size() == 1 && recorder_->seen[0].phase == TouchPhase::Began);
  // A new player runs this wait, and the release still arrives: waiting finger events are kept
  // outside the player and survive it.
  EXPECT_EQ(Play("wait 1f\n"), ScriptPlayer::Step::Finished);
  ASSERT_EQ(recorder_->seen.size(), 2u);
  // The finger went down on the top button and came up over it: a click.
  EXPECT_EQ(topClicks_, 1);
}

TEST_F(ScriptPlayerTest, ExpectPrefComparesWhatTheStoreHolds) {
  PreferenceStore::Instance().SetInt("Coins", 49);
  PreferenceStore::Instance().SetString("Name", "Ada");
  // Numbers are reported bare and strings in quotes. A word compared with a number is a plain
  // mismatch, not an error of its own, and an absent key counts as 0. The says text is only a part
  // of the message, so most rows leave out the line prefix.
  struct Case {
    const char* line;
    bool holds;
    const char* says;
  } cases[] = {
      {"expect-pref Coins 49", true, ""},
      {"expect-pref Coins 50", false, "line 1: expect-pref Coins: the store holds 49, expected 50"},
      {"expect-pref Coins forty", false, "the store holds 49, expected forty"},
      {"expect-pref Name Ada", true, ""},
      {"expect-pref Name Bob", false, "the store holds \"Ada\", expected \"Bob\""},
      {"expect-pref Absent 0", true, ""},
      {"expect-pref Absent 1", false, "the store has no such key, expected 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string failure;
    const ScriptPlayer::Step step = Play(std::string(c.line) + "\n", &failure);
    EXPECT_EQ(step, c.holds ? ScriptPlayer::Step::Finished : ScriptPlayer::Step::Failed);
    EXPECT_NE(failure.find(c.says), std::string::npos) << failure;
  }
}

TEST_F(ScriptPlayerTest, FailuresNameTheLineAndStopTheScript) {
  // The first script has a passing command before the failing one and a tap after it, to show that
  // the right line is named and that the rest is not played.
  struct Case {
    const char* script;
    const char* says;
  } cases[] = {
      {"wait 1f\nexpect-active @Canvas/top false\ntap @Canvas/top\n", "line 2: expect-active: @Canvas/top is shown"},
      {"expect-active @Canvas/hidden true\n", "line 1: expect-active: @Canvas/hidden is hidden, expected shown"},
      {"expect-active @Canvas/nothing true\n", "line 1: expect-active: no object @Canvas/nothing"},
      {"tap @Canvas/hidden\n", "line 1: tap: @Canvas/hidden is hidden"},
      {"tap @Canvas/nothing\n", "line 1: tap: no object @Canvas/nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string failure;
    EXPECT_EQ(Play(c.script, &failure), ScriptPlayer::Step::Failed);
    EXPECT_NE(failure.find(c.says), std::string::npos) << failure;
  }
  // Checked once after all the cases, as the first script would have clicked this button had it
  // gone on.
  EXPECT_EQ(topClicks_, 0) << "nothing runs after a failed command";
}

// "@*/NAME" names an object without its path: the only object of that name, or the only one
// shown among several; anything else fails the step.
TEST_F(ScriptPlayerTest, AnObjectIsNamedAnywhereByItsNameAlone) {
  SceneObject& canvas = *scene_->Find("Canvas");
  // The button below keeps a reference to this local and stays in the scene until TearDown, so it
  // may be clicked only while this test body runs.
  int twinClicks = 0;
  kit::MakeButton(*scene_->Find("world"), "twin", "", {-100, 0}, {40, 40}, [&] { ++twinClicks; });
  // Hidden, so of the two twins just the one on the world canvas is shown and the name still picks
  // one object.
  kit::MakeButton(canvas, "twin", "", {0, 100}, {40, 40}, nullptr).Object().SetActive(false);
  kit::MakeButton(canvas, "pair", "", {60, 0}, {20, 20}, nullptr);
  // The second pair sits below a button and not directly below the canvas, so the search must go
  // down through all levels to count two.
  kit::MakeButton(*scene_->Find("Canvas/bottom"), "pair", "", {0, 0}, {20, 20}, nullptr);

  // A hidden object can be named as well, as long as it is the only one of its name.
  EXPECT_EQ(Play("tap @*/top\ntap @*/target\nexpect-active @*/hidden false\ntap @*/twin\n"),
            ScriptPlayer::Step::Finished);
  EXPECT_EQ(topClicks_, 1);
  EXPECT_EQ(twinClicks, 1) << "the shown twin";
  EXPECT_EQ(worldClicks_, 1) << "a world canvas's object is found too";

  struct Case {
    const char* script;
    const char* says;
  } cases[] = {
      {"tap @*/nothing\n", "line 1: tap: no object called nothing"},
      {"tap @*/pair\n", "line 1: tap: 2 objects are called pair and 2 of them are shown"},
      {"expect-active @*/pair true\n", "line 1: expect-active: 2 objects are called pair"},
  };
  // With two shown objects of one name, neither command picks the first it meets. Tapping or
  // checking the wrong one would go unnoticed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string failure;
    EXPECT_EQ(Play(c.script, &failure), ScriptPlayer::Step::Failed);
    EXPECT_NE(failure.find(c.says), std::string::npos) << failure;
  }
}

TEST_F(ScriptPlayerTest, QuitEndsTheScriptWhereItStands) {
  // Quit is a result of its own, so the caller can tell a script that asks to stop from one that
  // ran out of commands.
  EXPECT_EQ(Play("quit\ntap @Canvas/top\n"), ScriptPlayer::Step::Quit);
  EXPECT_EQ(topClicks_, 0);
}

TEST_F(ScriptPlayerTest, ScreenshotWritesTheLastFrame) {
  // The process id keeps test runs side by side apart. The folder is not created here, so the
  // screenshot command must create it.
  const auto path = std::filesystem::temp_directory_path() / ("glimmer-script-shot-" + std::to_string(::getpid())) /
                    "shot.png";
  // The wait draws a frame first, so that there is one to save.
  EXPECT_EQ(Play("wait 1f\nscreenshot " + path.string() + "\n"), ScriptPlayer::Step::Finished);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  std::filesystem::remove_all(path.parent_path());
}

}  // namespace
}  // namespace glimmer
