/*
 * Sets up a returning player on disk, then builds, starts and ticks the scene once, so that a test
 * begins after the first frame. The package number travels through the preference store, which is
 * filled before the scene is built. The destructor takes the scene down first, while the store and
 * the folder still exist.
 */
#pragma once

// The real game scene on the generated resources, for a returning player with one package
// active, in a data directory of its own that is removed afterwards.

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "common/game_test_support.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/store/preference_store.h"
#include "scene/game_scene.h"

namespace glimmer::testing {

struct GeneratedGame {
  std::filesystem::path dataDir;
  std::unique_ptr<Scene> scene;
  GameSceneControllers controllers;

  explicit GeneratedGame(int package) {
    namespace fs = std::filesystem;
    Log::SetThreshold(LogLevel::Error);
    dataDir = fs::temp_directory_path() / ("glimmer-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(dataDir);
    AppPaths::SetPersistentDataPath(dataDir);
    PreferenceStore::Install(PreferenceStore::Open(dataDir));
    if (package != 0) InstallGeneratedPackage(dataDir, PackageManager::packages[package]);
    PreferenceStore::Instance().SetInt("ACTIVE_PACKAGE", package);
    PreferenceStore::Instance().SetInt("FirstRun", 1);
    // This sets PackageManager::ACTIVE_PACKAGE back to 0, so the chosen package is left only in
    // the store.
    ResetGameStatics();
    scene = std::make_unique<Scene>();
    controllers = BuildGameScene(*scene);
    scene->Start();
    scene->Tick(1.0 / 60);
  }
  // Deleting the copies also rules out moves, so one dataDir is never removed by two destructors.
  GeneratedGame(const GeneratedGame&) = delete;
  GeneratedGame& operator=(const GeneratedGame&) = delete;
  ~GeneratedGame() {
    scene.reset();
    PreferenceStore::Install(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  GameManager& game() { return *controllers.gameManager; }
};

}  // namespace glimmer::testing
