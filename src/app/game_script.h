#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/device/device_profile.h"

namespace glimmer {

// One command of a game script, with the line it came from.
struct ScriptCommand {
  enum class Kind {
    WaitFrames,    // wait 30f
    WaitSeconds,   // wait 1.5s
    TapPoint,      // tap X Y
    TapObject,     // tap @path [U V]
    FingerDown,    // down ID X Y
    FingerMove,    // move ID X Y
    FingerUp,      // up ID
    KeyBack,       // key back
    KeySpace,      // key space
    Screenshot,    // screenshot FILE
    ExpectPref,    // expect-pref KEY VALUE
    ExpectActive,  // expect-active @path true|false
    WaitShown,     // wait-for @path [10s]
    Device,        // device tablet
    Window,        // window 540 960
    Quit,          // quit
  };

  Kind kind = Kind::Quit;
  int line = 0;
  long frames = 0;
  double seconds = 0;
  // Screen pixels with the origin at the top left, as a person sees the window.
  Vector2 point;
  // For TapObject: where in the object's rectangle, as fractions from its top-left corner.
  Vector2 fraction{0.5f, 0.5f};
  int finger = 0;
  std::string path;   // object path without "@", or "*/NAME"
  std::string key;    // preference key
  std::string value;  // expected preference value; the device's name
  int windowWidth = 0, windowHeight = 0;
  bool expectedActive = false;
  std::filesystem::path file;
};

// A script that drives the running game, one command a line; blank lines and "#" comments are
// skipped. The whole text is checked before anything runs, so a bad line never leaves a game
// half played.
class GameScript {
 public:
  static constexpr int kMaxFinger = 31;
  // A path "*/NAME" names an object by its name alone, wherever it is in the scene.
  static constexpr std::string_view kAnywherePrefix = "*/";
  // The largest window a script may ask for, in window points.
  static constexpr int kMaxWindowSide = 16384;
  // A whole session of every level is a few hundred kilobytes; parsing costs some fifty times the
  // text's size in memory.
  static constexpr std::uintmax_t kMaxFileBytes = 2u << 20;

  // Nullopt on the first bad line, with "line N: reason" in `error`.
  static std::optional<GameScript> Parse(std::string_view text, std::string& error);
  // Parse of a file; its errors name the file.
  static std::optional<GameScript> Load(const std::filesystem::path& file, std::string& error);

  // Every screen point of the script must lie on the screen it is played on: this device's at the
  // start, then the ones its "device" and "window" commands make. False and the reason (naming the
  // line) when one does not.
  bool FitsScreen(const DeviceProfile& start, std::string& error) const;
  // The same for a screen of this size without notches.
  bool FitsScreen(int width, int height, std::string& error) const;

  const std::vector<ScriptCommand>& Commands() const { return commands_; }
  // What error messages call the script: its file name, or "script".
  const std::string& Name() const { return name_; }

 private:
  std::vector<ScriptCommand> commands_;
  std::string name_ = "script";
};

}  // namespace glimmer
