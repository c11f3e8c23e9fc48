#pragma once

// What every test and benchmark of the whole game needs: a fresh start of the class-wide state
// between games in one process, and package folders as a finished download leaves them.

#include <filesystem>
#include <string>

#include "book/book_position.h"
#include "book/fill_book_page.h"
#include "book/panel_settings_controller.h"
#include "game/game_manager.h"
#include "localization/localization.h"
#include "packages/package_manager.h"
#include "packages/package_names.h"
#include "platform/core/time.h"
#include "platform/services/rate_prompt.h"
#include "platform/services/service_notifications.h"
#include "services/ad_mob_manager.h"
#include "services/rate_localization.h"
#include "presentation/notched_devices_support.h"
#include "presentation/panel_messages.h"

namespace glimmer::testing {

// Every class-wide value back to the state of a new program.
inline void ResetGameStatics() {
  GameManager::coordinates.clear();
  NotchedDevicesSupport::ResetShared();
  GameManager::instance = nullptr;
  GameManager::currentLevel = 1;
  GameManager::SOUND_ON = 1;
  GameManager::SFX_ON = 1;
  GameManager::firstRun = 0;
  GameManager::LevelSolvedCountForPackage.clear();
  GameManager::data.clear();
  GameManager::CAN_DEEP_LINK = true;
  PackageManager::ACTIVE_PACKAGE = 0;
  PackageManager::forAsset = 0;
  Localization::selectedLanguage = 0;
  Localization::hintInfo.clear();
  Localization::hints.clear();
  Localization::gamenames.clear();
  Localization::data.clear();
  FillBookPage::ACHI = 0;
  BookPosition::RUNNED_ONCE = false;
  BookPosition::BOOK_BUTTONS_READY = false;
  PanelSettingsController::pageTurnEnd = true;
  PanelMessages::TYPE = -1;
  PanelMessages::TypeWriterEnabled = true;
  PanelMessages::message.clear();
  AdMobManager::rewardVideoReady = false;
  RateLocalization::data.clear();
  RateLocalization::data1.clear();
  RatePrompt::Instance().SetPromptPanel(nullptr);
  ServiceNotifications::Clear();
  Time::Reset();
}

// Copies a package's three files from the generated server tree into its folder under the data
// directory. False when the build has not generated them.
inline bool InstallGeneratedPackage(const std::filesystem::path& dataDir, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path source = fs::path(GLIMMER_DEFAULT_SERVER_DIR) / "asset_bundles/android" / name;
  const fs::path folder = PackageNames::PackageFolder(dataDir, name);
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (const std::string& file : {PackageNames::ManifestFileName(), PackageNames::TextBundleFileName(name),
                                  PackageNames::PictureBundleFileName(name)}) {
    fs::copy_file(source / file, folder / file, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
  }
  return true;
}

}  // namespace glimmer::testing
