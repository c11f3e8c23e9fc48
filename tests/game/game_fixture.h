/*
 * Builds the game scene for each test over a temporary folder and puts the process back
 * afterwards. SetUp points the process-wide resource root, data path, store and device language at
 * the test's own values but doesn't start the game, so a test can first put values in the store.
 * StartGame then builds the scene and runs one frame, and RestartGame repeats that on the same
 * folder to show what was really saved. The scene depends on the installed services, so it is
 * destroyed before them.
 */
#pragma once

// A real game scene on a real store in a temporary data directory, with a small resource
// folder of its own (a level description and two level pictures).

#include <gtest/gtest.h>

#include "common/game_test_support.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "book/fill_book_page.h"
#include "game/game_manager.h"
#include "localization/localization.h"
#include "packages/package_manager.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/app_paths.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/device_language.h"
#include "platform/graphics/picture.h"
#include "platform/services/messaging_client.h"
#include "platform/store/preference_store.h"
#include "presentation/panel_messages.h"
#include "scene/game_scene.h"

namespace glimmer {

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    // A random number in the name keeps test processes running side by side out of each other's
    // folders.
    root_ = std::filesystem::temp_directory_path() / ("glimmer-game-" + std::to_string(seed()));
    std::filesystem::create_directories(root_ / "data");
    std::filesystem::create_directories(root_ / "resources");
    // Kept before the root is changed, as TearDown has to restore it for later tests in the same
    // process.
    previousResourceRoot_ = PackagedResources::Instance().Root();
    PackagedResources::Instance().SetRoot(root_ / "resources");
    AppPaths::SetPersistentDataPath(root_ / "data");
    WriteResources();
    OpenStore();
    DeviceLanguage::Override(SystemLanguage::English);
  }

  void TearDown() override {
    // The scene goes first, while the messaging client and the store are still installed, because
    // its controller drops its deep link subscription as it is destroyed.
    scene_.reset();
    MessagingClient::Install(nullptr);
    PreferenceStore::Install(nullptr);
    // Resources loaded from the temporary folder are let go before the root changes back, now that
    // no scene uses them.
    PackagedResources::Instance().UnloadUnusedAssets();
    PackagedResources::Instance().SetRoot(previousResourceRoot_);
    DeviceLanguage::ClearOverride();
    // With an error code the removal doesn't throw, so a file left behind can't fail the test.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  void OpenStore() {
    auto store = PreferenceStore::Open(root_ / "data");
    ASSERT_TRUE(store);
    PreferenceStore::Install(std::move(store));
  }

  // Builds the scene and runs its creation and first frame.
  void StartGame() {
    // The game keeps level, sound and package in statics that outlive a scene. Without the reset a
    // restart would see the old values and not those in the store.
    testing::ResetGameStatics();
    scene_ = std::make_unique<Scene>();
    controllers_ = BuildGameScene(*scene_);
    scene_->Start();
    scene_->Tick(1.0 / 60);
  }

  // Ends the program and starts it again on the same data directory.
  void RestartGame() {
    // The old store is let go before the same folder is opened again. With no scene yet the reset
    // does nothing, so a test may also begin with RestartGame.
    scene_.reset();
    PreferenceStore::Install(nullptr);
    OpenStore();
    StartGame();
  }

  // Usable only after StartGame; a reference kept from before RestartGame belongs to the destroyed
  // scene.
  GameManager& game() { return *controllers_.gameManager; }
  GameSceneControllers& controllers() { return controllers_; }
  PreferenceStore& store() { return PreferenceStore::Instance(); }
  Scene& scene() { return *scene_; }
  // This is the temporary root; the store lies in its data folder and the resources beside it.
  const std::filesystem::path& dataDir() const { return root_; }

 private:
  void WriteText(const std::string& name, const std::string& text) {
    std::ofstream out(root_ / "resources" / (name + ".txt"), std::ios::binary);
    out << text;
  }

  void WriteResources() {
    std::string description;
    // Five lines for each of three levels, each closed by a carriage return. Level 2 with k = 3
    // gives "2;0;280;220;40;30", from 10 + 90 * 3 and 40 + 60 * 3. The final return leaves an
    // empty sixteenth piece when the text is split.
    for (int level = 1; level <= 3; ++level) {
      for (int k = 0; k < 5; ++k) {
        description += std::to_string(level) + ";0;" + std::to_string(10 + 90 * k) + ";" + std::to_string(40 + 60 * k) +
                       ";40;30\r";
      }
    }
    WriteText("qx_dravens_cordinates", description);
    std::filesystem::create_directories(root_ / "resources/Localization/Language");
    std::string titles;
    // One line for each language number, 0 to 35.
    for (int language = 0; language < 36; ++language) titles += "t;Country;Town;Sea;Far\r";
    WriteText("Localization/Language/gamename", titles);
    std::string welcome;
    for (int language = 0; language < 36; ++language) welcome += "xx: Hello; player " + std::to_string(language) + " \r";
    WriteText("Localization/Language/welcome", welcome);
    // Level pictures: a known colour in the margin rows of the double picture.
    for (int level = 1; level <= 2; ++level) {
      Picture picture(496, 912, PixelFormat::RGB24);
      // Red tells the levels apart: 40 for level 1, 80 for level 2. Level 3 has description lines
      // but no picture.
      picture.Fill({static_cast<std::uint8_t>(40 * level), 90, 140, 255});
      ASSERT_TRUE(picture.SavePngFile(root_ / "resources" / (std::to_string(level) + ".png")));
    }
  }

  std::filesystem::path root_;
  std::filesystem::path previousResourceRoot_;
  std::unique_ptr<Scene> scene_;
  GameSceneControllers controllers_;
};

}  // namespace glimmer
