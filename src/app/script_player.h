#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/game_script.h"
#include "platform/core/math_types.h"

namespace glimmer {

class Scene;
class SdlRuntime;
class SceneObject;

// Plays a game script on the running game, between frames. The program asks Advance() before
// each frame: commands that take no time (expectations, screenshots, finger events) run at once,
// and the answer says whether the game should run a frame, or whether the script is over.
//
// A tap goes down, lets one frame pass and comes up, then lets the frame that delivers the
// release pass, so the command after it sees what the tap did. "down", "move" and "up" only
// queue their event for the next frame; let frames pass with "wait". "device" and "window" let
// the frame pass that re-lays the scene for the new screen.
class ScriptPlayer {
 public:
  enum class Step {
    RunFrame,  // run one frame, then report it with FrameDone
    Finished,  // every command has run
    Quit,      // the script said quit
    Failed,    // a command failed; see Failure()
  };

  explicit ScriptPlayer(GameScript script) : script_(std::move(script)) {}

  Step Advance(Scene& scene, SdlRuntime& runtime);
  void FrameDone(double frameSeconds);
  // "script FILE line N: ..." once Advance returned Failed.
  const std::string& Failure() const { return failure_; }

  // Where a person would touch the object: the point at `fraction` of its rectangle (from its
  // top-left corner) in screen pixels, origin lower-left. Objects on screen canvases are placed in
  // screen pixels; objects on a world canvas are seen through the active camera that draws the
  // canvas's layer. Nullopt, with the reason, when the object is on no canvas or no camera shows it.
  static std::optional<Vector2> ScreenPointOf(const SceneObject& object, Vector2 fraction, std::string& why);

  // The object a script path names: a path from a root, or "*/NAME" for the one object called
  // NAME anywhere (the one shown among several of that name). Null, with the reason, otherwise.
  static const SceneObject* FindObject(const Scene& scene, const std::string& path, std::string& why);

 private:
  // Runs the current command as far as it goes without a frame; true when it needs a frame.
  bool RunCurrent(Scene& scene, SdlRuntime& runtime);
  bool Fail(const ScriptCommand& command, const std::string& message);
  bool ExpectPref(const ScriptCommand& command);
  void Next();

  GameScript script_;
  std::size_t index_ = 0;
  // Progress inside the current command.
  int phase_ = 0;
  long framesLeft_ = 0;
  double secondsLeft_ = 0;
  int tapFinger_ = 0;
  Vector2 tapPoint_;
  std::array<Vector2, GameScript::kMaxFinger + 1> fingerPositions_{};
  bool quit_ = false;
  std::string failure_;
};

}  // namespace glimmer
