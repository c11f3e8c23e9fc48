#include "app/game_app.h"

#include <iostream>

#include "game/game_manager.h"
#include "localization/localization.h"
#include "packages/package_manager.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/device_language.h"
#include "platform/store/data_directory.h"
#include "platform/store/preference_store.h"
#include "scene/game_scene.h"

namespace glimmer {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr long kDefaultHeadlessFrames = 180;
}  // namespace

int RunGame(const CommandLineOptions& options) {
  const std::filesystem::path dataDir = DataDirectory::Resolve(options.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    std::cerr << "glimmerdown: cannot create the data directory " << dataDir << ": " << ec.message() << "\n";
    return 1;
  }
  AppPaths::SetPersistentDataPath(dataDir);
  auto store = PreferenceStore::Open(dataDir);
  if (!store) {
    std::cerr << "glimmerdown: cannot open the preference store in " << dataDir << "\n";
    return 1;
  }
  PreferenceStore::Install(std::move(store));
  if (options.language) {
    if (auto language = DeviceLanguage::Parse(*options.language)) DeviceLanguage::Override(*language);
  }
  Log::Info("data directory ", dataDir.string(), ", resources ", PackagedResources::Instance().Root().string());

  int exitStatus = 0;
  {
    Scene scene;
    const GameSceneControllers controllers = BuildGameScene(scene);
    scene.Start();
    // Until the window runtime exists every run is headless.
    const long frames = options.frames.value_or(kDefaultHeadlessFrames);
    for (long frame = 0; frame < frames; ++frame) scene.Tick(kFrameSeconds);

    GameManager* game = controllers.gameManager;
    std::cout << "glimmerdown ran " << frames << " frames (" << Time::time() << " s of game time)\n"
              << "  active package: " << PackageManager::packages[PackageManager::ACTIVE_PACKAGE] << "\n"
              << "  current level:  " << GameManager::currentLevel << " (" << GameManager::data.size()
              << " description pieces loaded)\n"
              << "  coins:          " << (game ? game->coins : 0) << "\n"
              << "  music / effects: " << GameManager::SOUND_ON << " / " << GameManager::SFX_ON << "\n"
              << "  language:       " << Localization::selectedLanguage << "\n"
              << "  first run done: " << GameManager::firstRun << "\n";
    if (!PreferenceStore::Instance().Save()) exitStatus = 1;
  }
  return exitStatus;
}

}  // namespace glimmer
