#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/app_settings.h"
#include "app/command_line.h"
#include "app/game_script.h"

namespace glimmer {

class AudioDevice;
class GameManager;
class Scene;
class SdlRuntime;

// The program: settings and command line merged, the player's store, the SDL runtime (a window,
// or headless), the game scene and its frames, an optional script playing on it.
//
// Exit statuses: 0 a normal end, 1 the data could not be kept (store, screenshot), 2 a bad
// configuration (from Configure), 3 a script step that failed.
class GameApp {
 public:
  static constexpr int kExitOk = 0;
  static constexpr int kExitFailure = 1;
  static constexpr int kExitBadConfiguration = 2;
  static constexpr int kExitScriptFailed = 3;
  // Another copy of the game is running on the same data directory.
  static constexpr int kExitAlreadyRunning = 4;

  // Reads the settings file and the script and checks everything, so that nothing starts
  // half-configured. Nullopt with a one-line reason in `error`.
  static std::optional<GameApp> Configure(const CommandLineOptions& options, std::string& error);

  // Runs until the window closes, the player confirms quitting, the frame count is reached or
  // the script ends; flushes the store at every end. Returns the exit status.
  int Run();

  const AppSettings& Settings() const { return settings_; }

 private:
  GameApp() = default;
  // The frame loop; counts the frames it ran in `frame`. Returns kExitOk or kExitScriptFailed.
  int PlayFrames(SdlRuntime& runtime, AudioDevice& audio, Scene& scene, GameManager* game, long& frame);

  CommandLineOptions options_;
  AppSettings settings_;
  std::optional<GameScript> script_;
};

}  // namespace glimmer
