/*
 * Plays a parsed script on the running game, between its frames. The frame loop calls Advance
 * before a frame and FrameDone after it: Advance runs commands until one needs a frame, and
 * FrameDone counts that frame against the current wait. The command index and a phase number
 * remember how far the current command has got, so one command can stretch over several frames. A
 * failure is kept as text and stops the play at the next check.
 */
#include "app/script_player.h"

#include <charconv>
#include <climits>
#include <sstream>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/device/input.h"
#include "platform/device/screen.h"
#include "platform/sdl/sdl_runtime.h"
#include "platform/store/preference_store.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"

namespace glimmer {

namespace {

// A wait ends when less than this is left, so 90 steps of 1/60 s make 1.5 s despite rounding.
constexpr double kSecondsTolerance = 1e-9;
// How long a window system may take to answer a window's new size; a size it refuses or changes
// is its choice, and the script goes on with the screen it gives.
constexpr long kWindowAnswerFrames = 30;

// Script points have their origin at the top left; the engine's at the lower left.
Vector2 ToEngine(Vector2 scriptPoint) {
  // On a screen 960 high, a script y of 100 becomes 860. The height is read at the call, so points
  // follow a device or window change made earlier in the script.
  return {scriptPoint.x, static_cast<float>(Screen::height()) - scriptPoint.y};
}

// Gathers the cameras of a whole subtree, disabled ones included; ScreenPointOf sorts those out.
void CollectCameras(const SceneObject& object, std::vector<const Camera*>& cameras) {
  for (const auto& component : object.Components()) {
    if (const auto* camera = dynamic_cast<const Camera*>(component.get())) cameras.push_back(camera);
  }
  for (const auto& child : object.Children()) CollectCameras(*child, cameras);
}

}  // namespace

// Gives the engine's screen point for a place in an object's rectangle, or nullopt with the end of
// a sentence in `why`, such as "is on no canvas", which the caller puts after the object's path.
std::optional<Vector2> ScriptPlayer::ScreenPointOf(const SceneObject& object, Vector2 fraction, std::string& why) {
  // The outermost canvas decides how the tree is shown.
  const SceneObject* canvasObject = nullptr;
  const Canvas* canvas = nullptr;
  // The walk goes on to the root without stopping at the first hit, so the last canvas found, the
  // outermost, wins.
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (const Canvas* c = o->GetComponent<Canvas>()) {
      canvas = c;
      canvasObject = o;
    }
  }
  if (!canvas) {
    why = "is on no canvas";
    return std::nullopt;
  }
  const Rect rect = object.Transform().WorldRect();
  // The fraction counts down from the top while y grows upwards, hence 1 - y: in a rectangle with
  // y 100 and height 200, a fraction of 0.25 gives 250.
  const Vector2 world{rect.x + fraction.x * rect.width, rect.y + (1 - fraction.y) * rect.height};
  // On such a canvas world coordinates are used as screen points directly, so no camera is needed.
  if (canvas->renderMode == Canvas::RenderMode::ScreenSpace) return world;

  const int layer = canvasObject->Layer();
  // The layer is used as a shift count on a 32-bit mask below, and a shift outside 0 to 31 is
  // undefined.
  if (layer < 0 || layer > 31) {
    why = "is on layer " + std::to_string(layer) + ", which no camera can draw";
    return std::nullopt;
  }
  std::vector<const Camera*> cameras;
  for (const auto& root : object.OwnerScene().Roots()) CollectCameras(*root, cameras);
  const Camera* best = nullptr;
  for (const Camera* camera : cameras) {
    if (!camera->IsActiveAndEnabled() || !(camera->cullingMask & (1u << layer))) continue;
    // The camera drawn last is the one on top.
    if (!best || camera->depth > best->depth) best = camera;
  }
  if (!best) {
    why = "is on layer " + std::to_string(layer) + ", which no active camera shows";
    return std::nullopt;
  }
  return best->WorldToScreenPoint({world.x, world.y, 0});
}

// Commands that need no frame run one after another in the same call, so "down", "move" and "up"
// without a wait between them are all injected before the next frame.
ScriptPlayer::Step ScriptPlayer::Advance(Scene& scene, SdlRuntime& runtime) {
  while (index_ < script_.Commands().size()) {
    const bool needsFrame = RunCurrent(scene, runtime);
    // Checked first, because a failed command returns false just like a finished one; only the
    // failure text tells them apart.
    if (!failure_.empty()) return Step::Failed;
    if (quit_) return Step::Quit;
    if (needsFrame) return Step::RunFrame;
  }
  return Step::Finished;
}

// Must follow each frame that Advance asked for. A waiting command has not moved the index on, so
// the index still points at the command the frame belongs to.
void ScriptPlayer::FrameDone(double frameSeconds) {
  if (index_ >= script_.Commands().size()) return;
  switch (script_.Commands()[index_].kind) {
    case ScriptCommand::Kind::WaitFrames:
      --framesLeft_;
      break;
    case ScriptCommand::Kind::WaitSeconds:
    case ScriptCommand::Kind::WaitShown:
      secondsLeft_ -= frameSeconds;
      break;
    default:
      break;
  }
}

// Resetting the phase makes the next command do its setup. With a phase left at 1, a wait would
// skip loading its own count and use what the last one left.
void ScriptPlayer::Next() {
  ++index_;
  phase_ = 0;
}

namespace {
// A stream prints 30 as "30 s", where std::to_string would give "30.000000 s".
std::string FormatSeconds(double seconds) {
  std::ostringstream text;
  text << seconds << " s";
  return text.str();
}
}  // namespace

// A non-empty failure_ is the sign of failure that Advance looks for. The false returned lets
// RunCurrent and ExpectPref stop in one statement.
bool ScriptPlayer::Fail(const ScriptCommand& command, const std::string& message) {
  failure_ = script_.Name() + " line " + std::to_string(command.line) + ": " + message;
  return false;
}

namespace {
void CollectNamed(const SceneObject& object, std::string_view name, std::vector<const SceneObject*>& out) {
  if (object.Name() == name) out.push_back(&object);
  for (const auto& child : object.Children()) CollectNamed(*child, name, out);
}
}  // namespace

const SceneObject* ScriptPlayer::FindObject(const Scene& scene, const std::string& path, std::string& why) {
  if (path.rfind(GameScript::kAnywherePrefix, 0) != 0) {
    const SceneObject* object = scene.Find(path);
    if (!object) why = "no object @" + path;
    return object;
  }
  const std::string_view name = std::string_view(path).substr(GameScript::kAnywherePrefix.size());
  std::vector<const SceneObject*> named;
  for (const auto& root : scene.Roots()) CollectNamed(*root, name, named);
  // A name used once is that object, shown or hidden; a name used more often must have one shown.
  if (named.size() == 1) return named.front();
  std::vector<const SceneObject*> shown;
  for (const SceneObject* object : named) {
    if (object->ActiveInHierarchy()) shown.push_back(object);
  }
  // Of three objects with one name, a single shown one is taken. With none or two shown the choice
  // would be a guess, so the message gives both counts.
  if (shown.size() == 1) return shown.front();
  if (named.empty()) {
    why = "no object called " + std::string(name) + " (@" + path + ")";
  } else {
    why = std::to_string(named.size()) + " objects are called " + std::string(name) + " and " +
          std::to_string(shown.size()) + " of them are shown (@" + path + ")";
  }
  return nullptr;
}

// Returns true when a frame must run before the command can go on, false when it is done or has
// failed. Phase 0 is the first visit, and later phases continue after a frame.
bool ScriptPlayer::RunCurrent(Scene& scene, SdlRuntime& runtime) {
  const ScriptCommand& command = script_.Commands()[index_];
  using Kind = ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::WaitFrames:
      if (phase_ == 0) {
        framesLeft_ = command.frames;
        phase_ = 1;
      }
      // "wait 2f" returns true twice, with 2 and then 1 left, and moves on at the third visit.
      // "wait 0f" passes without a frame.
      if (framesLeft_ > 0) return true;
      Next();
      return false;

    case Kind::WaitSeconds:
      if (phase_ == 0) {
        secondsLeft_ = command.seconds;
        phase_ = 1;
      }
      if (secondsLeft_ > kSecondsTolerance) return true;
      Next();
      return false;

    case Kind::TapPoint:
    case Kind::TapObject:
      if (phase_ == 0) {
        if (command.kind == Kind::TapPoint) {
          tapPoint_ = ToEngine(command.point);
        } else {
          std::string missing;
          const SceneObject* object = FindObject(scene, command.path, missing);
          if (!object) return Fail(command, "tap: " + missing);
          if (!object->ActiveInHierarchy()) return Fail(command, "tap: @" + command.path + " is hidden");
          std::string why;
          const auto point = ScreenPointOf(*object, command.fraction, why);
          if (!point) return Fail(command, "tap: @" + command.path + " " + why);
          tapPoint_ = *point;
        }
        // Takes the lowest finger not in use, so a tap does not disturb one the script holds: with
        // finger 0 down, the tap uses finger 1.
        tapFinger_ = 0;
        while (tapFinger_ < GameScript::kMaxFinger && Input::IsFingerInUse(tapFinger_)) ++tapFinger_;
        // Press and release are injected with a frame between them, so the game sees the finger
        // down for one frame. The point is stored and the finger lifts there even if the object
        // has moved meanwhile.
        Input::InjectTouch(tapFinger_, TouchPhase::Began, tapPoint_);
        phase_ = 1;
        return true;
      }
      if (phase_ == 1) {
        Input::InjectTouch(tapFinger_, TouchPhase::Ended, tapPoint_);
        phase_ = 2;
        return true;
      }
      Next();
      return false;

    case Kind::FingerDown:
    case Kind::FingerMove:
    case Kind::FingerUp: {
      const TouchPhase phase = command.kind == Kind::FingerDown   ? TouchPhase::Began
                               : command.kind == Kind::FingerMove ? TouchPhase::Moved
                                                                  : TouchPhase::Ended;
      // A finger lifts where it last was.
      Vector2& where = fingerPositions_[static_cast<std::size_t>(command.finger)];
      if (command.kind != Kind::FingerUp) where = ToEngine(command.point);
      // Returns without asking for a frame; a script that wants the game to see each step puts
      // waits between them.
      Input::InjectTouch(command.finger, phase, where);
      Next();
      return false;
    }

    case Kind::KeyBack:
    case Kind::KeySpace:
      if (phase_ == 0) {
        if (command.kind == Kind::KeyBack) Input::InjectBack();
        else Input::InjectSpaceKey();
        phase_ = 1;
        return true;
      }
      Next();
      return false;

    case Kind::Screenshot: {
      std::error_code ec;
      // The error code is not looked at: whether the picture was saved decides.
      if (command.file.has_parent_path()) std::filesystem::create_directories(command.file.parent_path(), ec);
      if (!runtime.renderer().SaveScreenshot(command.file)) {
        return Fail(command, "screenshot: cannot write " + command.file.string());
      }
      Next();
      return false;
    }

    case Kind::ExpectPref:
      // Here false means the check failed and failure_ is set, so the index stays on this command.
      if (!ExpectPref(command)) return false;
      Next();
      return false;

    case Kind::ExpectActive: {
      std::string missing;
      const SceneObject* object = FindObject(scene, command.path, missing);
      if (!object) return Fail(command, "expect-active: " + missing);
      const bool active = object->ActiveInHierarchy();
      if (active != command.expectedActive) {
        return Fail(command, "expect-active: @" + command.path + " is " + (active ? "shown" : "hidden") +
                                 ", expected " + (command.expectedActive ? "shown" : "hidden"));
      }
      Next();
      return false;
    }

    case Kind::WaitShown: {
      if (phase_ == 0) {
        secondsLeft_ = command.seconds;
        phase_ = 1;
      }
      const SceneObject* object = scene.Find(command.path);
      // Looked at before the time limit, so an object that appears in the last frame still counts.
      // An object already shown costs no frame.
      if (object && object->ActiveInHierarchy()) {
        Next();
        return false;
      }
      if (secondsLeft_ <= 0) {
        return Fail(command, "wait-for: @" + command.path + (object ? " was not shown" : " never appeared") +
                                 " within " + FormatSeconds(command.seconds));
      }
      return true;
    }

    case Kind::Device:
      if (phase_ == 0) {
        const auto profile = DeviceProfile::Find(command.value);
        if (!profile) return Fail(command, "device: unknown device \"" + command.value + "\"");
        // One frame runs after the switch before the next command is played.
        runtime.SwitchDevice(*profile);
        phase_ = 1;
        return true;
      }
      Next();
      return false;

    case Kind::Window: {
      const DeviceProfile expected = runtime.Device().ShapedLike(command.windowWidth, command.windowHeight);
      if (phase_ == 0) {
        runtime.ResizeWindow(command.windowWidth, command.windowHeight);
        framesLeft_ = kWindowAnswerFrames;
        phase_ = 1;
        return true;
      }
      const bool answered = Screen::width() == expected.width && Screen::height() == expected.height;
      // This count goes down here, not in FrameDone. Starting at 30, it allows the first frame and
      // 29 more, and the 30th check moves on whatever the size is.
      if (!answered && --framesLeft_ > 0) return true;
      Next();
      return false;
    }

    case Kind::Quit:
      quit_ = true;
      Next();
      return false;
  }
  return false;
}

// Returns true when the stored value matches and leaves moving on to RunCurrent.
bool ScriptPlayer::ExpectPref(const ScriptCommand& command) {
  const PreferenceStore& store = PreferenceStore::Instance();
  const std::string& key = command.key;
  const std::string& expected = command.value;
  const std::string prefix = "expect-pref " + key + ": ";
  if (!store.HasKey(key)) {
    // An absent key reads as 0.
    if (expected == "0") return true;
    return Fail(command, prefix + "the store has no such key, expected " + expected);
  }
  // A key that holds a number reads the same whatever the fallback.
  const int asNumber = store.GetInt(key, INT_MIN);
  // The two fallbacks differ, so equal answers mean a stored number: 7 reads as 7 both times,
  // while a text gives each fallback back.
  if (asNumber == store.GetInt(key, INT_MAX)) {
    int wanted = 0;
    const auto [end, ec] = std::from_chars(expected.data(), expected.data() + expected.size(), wanted);
    // Compared as numbers, so an expected "007" matches a stored 7, but "7x" does not, because the
    // whole word must be used up.
    if (ec == std::errc() && end == expected.data() + expected.size() && wanted == asNumber) return true;
    return Fail(command, prefix + "the store holds " + std::to_string(asNumber) + ", expected " + expected);
  }
  const std::string text = store.GetString(key);
  if (text == expected) return true;
  return Fail(command, prefix + "the store holds \"" + text + "\", expected \"" + expected + "\"");
}

}  // namespace glimmer
