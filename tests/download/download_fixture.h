#pragma once

// The whole game headless with the real content, its data directory in a temporary folder, and
// the package server on a loopback port serving the generated package tree.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "common/game_test_support.h"
#include "common/headless_game.h"
#include "book/book_position.h"
#include "common/running_package_server.h"
#include "game/game_manager.h"
#include "packages/package_manager.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/device/device_profile.h"
#include "platform/device/screen.h"
#include "platform/net/http_client.h"
#include "platform/sdl/sdl_runtime.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "scene/game_scene.h"

namespace glimmer::testing {

namespace fs = std::filesystem;

inline fs::path ServerTree() { return fs::path(GLIMMER_DEFAULT_SERVER_DIR); }

class DownloadFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetThreshold(LogLevel::Warning);
    dataDir_ = fs::temp_directory_path() / ("glimmer-download-" + std::to_string(std::random_device{}()));
    fs::create_directories(dataDir_);
    AppPaths::SetPersistentDataPath(dataDir_);
    savedDefaults_ = HttpClient::Instance().Defaults();
    // The game's stall time stays: a loaded machine can leave the server's thread or its disk
    // reads waiting for a good part of a second, which a short stall time would take for a
    // broken network. A test of the stall itself sets its own (StallAfter).
    HttpClientDefaults quick = savedDefaults_;
    quick.connectTimeoutSeconds = 2;
    HttpClient::Instance().SetDefaults(quick);
  }

  void TearDown() override {
    StopGame();
    server_.reset();
    HttpClient::Instance().SetDefaults(savedDefaults_);
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }

  // The game on a device, in a language (a language number), after its first frames.
  void StartGame(const std::string& device = "phone", int language = 0) {
    PreferenceStore::Install(PreferenceStore::Open(dataDir_));
    PreferenceStore::Instance().SetInt("FirstRun", 1);
    PreferenceStore::Instance().SetInt("SelectedLanguage", language);
    std::string error;
    runtime_ = StartHeadlessRuntime(device, dataDir_, &error);
    ASSERT_TRUE(runtime_) << error;
    scene_ = std::make_unique<Scene>();
    controllers_ = StartGameScene(*scene_);
    Frames(2);
    if (server_) packages().packageServerBaseAddress = server_->BaseAddress();
  }

  void StopGame() {
    scene_.reset();
    runtime_.reset();
    PreferenceStore::Install(nullptr);
    Screen::Reset();
  }

  void RestartGame() {
    StopGame();
    StartGame();
  }

  // No byte for this long fails a request started from now on.
  void StallAfter(double seconds) {
    HttpClientDefaults defaults = HttpClient::Instance().Defaults();
    defaults.stallSeconds = seconds;
    HttpClient::Instance().SetDefaults(defaults);
  }

  void StartServer(std::optional<content::ServerTls> tls = std::nullopt) {
    server_ = std::make_unique<RunningPackageServer>(ServerTree(), tls);
    ASSERT_TRUE(server_->Running()) << server_->Error();
    if (scene_) packages().packageServerBaseAddress = server_->BaseAddress();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime_->RunFrame(*scene_, 1.0 / 60);
  }

  // Runs frames (real time passes too: the network does not wait for frames) until the
  // condition holds; false after the time is up.
  bool RunUntil(const std::function<bool()>& condition, double seconds = 60) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // The player picks package k in the book and answers yes if asked.
  void AskForPackage(int package) {
    game().panelSettings->SetActive(true);
    BookPosition::BOOK_BUTTONS_READY = true;  // the book has opened at its package selector
    game().ShowPanelDownload(package);
    if (game().downloadDialog->ActiveSelf()) game().DownloadYes();
    // No frame yet: what the panel shows on opening is checked before anything can move on.
  }

  void LeavePanel() {
    ASSERT_TRUE(packages().backButton->Interactable());
    game().BackFromDownload();
    Frames(1);
  }

  GameManager& game() { return *controllers_.gameManager; }
  PackageManager& packages() { return *controllers_.packageManager; }
  PreferenceStore& store() { return PreferenceStore::Instance(); }
  const std::string& Status() { return packages().textLoading->text; }
  const std::string& ErrorLine() { return packages().errorText->text; }
  const std::string& Indicator() { return packages().textIndicator->text; }
  fs::path PackageFolder(const std::string& name) const { return dataDir_ / name; }
  fs::path TemporaryFolder(const std::string& name) const { return PackageManager::TemporaryFolder(dataDir_, name); }
  bool Failed() { return packages().ERROR; }
  bool Loaded() { return packages().LOADED; }

  fs::path dataDir_;
  std::unique_ptr<RunningPackageServer> server_;
  std::unique_ptr<SdlRuntime> runtime_;
  std::unique_ptr<Scene> scene_;
  GameSceneControllers controllers_;
  HttpClientDefaults savedDefaults_;
};

}  // namespace glimmer::testing
