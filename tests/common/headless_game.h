#pragma once

// The whole game as the headless program runs it: a runtime without a window on a named device,
// and the game scene built and started on it. The store must be installed in the data directory first.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/game_test_support.h"
#include "platform/core/scene.h"
#include "platform/device/device_profile.h"
#include "platform/sdl/sdl_runtime.h"
#include "scene/game_scene.h"

namespace glimmer::testing {

// Null, with the reason in *error, when the device is unknown or the runtime cannot start.
inline std::unique_ptr<SdlRuntime> StartHeadlessRuntime(const std::string& device,
                                                        const std::filesystem::path& dataDirectory,
                                                        std::string* error = nullptr) {
  const auto profile = DeviceProfile::Find(device);
  if (!profile) {
    if (error) *error = "no device called " + device;
    return nullptr;
  }
  RuntimeOptions options;
  options.profile = *profile;
  options.headless = true;
  options.dataDirectory = dataDirectory;
  return SdlRuntime::Create(options, error);
}

// The game scene built into `scene` and started, on the class-wide state of a new program. Given
// the runtime that will draw it, the start screen is surveyed ahead as the game does.
inline GameSceneControllers StartGameScene(Scene& scene, SdlRuntime* runtime = nullptr) {
  ResetGameStatics();
  std::function<void()> startScreenBuilt;
  if (runtime) startScreenBuilt = [runtime, &scene] { runtime->renderer().SurveyAhead(scene); };
  GameSceneControllers controllers = BuildGameScene(scene, startScreenBuilt);
  scene.Start();
  return controllers;
}

}  // namespace glimmer::testing
