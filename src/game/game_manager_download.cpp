// The package choice in the book: the download question, the download panel and the
// first-package panel.
#include <filesystem>

#include "game/game_manager.h"
#include "book/book_position.h"
#include "packages/package_manager.h"
#include "packages/package_names.h"
#include "platform/core/app_paths.h"
#include "platform/core/scene_object.h"
#include "platform/store/preference_store.h"
#include "presentation/panel_messages.h"

namespace glimmer {

namespace {
void Show(SceneObject* panel, bool show) {
  if (panel) panel->SetActive(show);
}

bool PackageFolderExists(int package) {
  std::error_code code;
  return std::filesystem::is_directory(
      PackageNames::PackageFolder(AppPaths::PersistentDataPath(), PackageManager::packages[package]), code);
}
}  // namespace

void GameManager::ShowPanelDownload(int forPack) {
  // 1.
  forPackage = forPack;
  // 2.
  if (!BookPosition::BOOK_BUTTONS_READY) return;
  if (forPack < 0 || forPack > 3) return;
  if (forPack == PackageManager::ACTIVE_PACKAGE) return;
  if (PreferenceStore::Instance().GetInt(PackageNames::PackageSolvedKey(PackageManager::packages[forPack])) != 0) {
    return;
  }
  // 3.
  PackageManager::forAsset = forPack;
  if (forPack != 0) {
    if (PackageFolderExists(forPack)) {
      // 4. Downloaded before: the download panel only loads it.
      ShowPanelSettings(false);
      Show(panelDownload, true);
    } else {
      // 5. Ask first.
      PanelMessages::TYPE = 2;
      PanelMessages::TypeWriterEnabled = true;
      Show(downloadDialog, true);
    }
    return;
  }
  // 6. The first package is always on the device.
  if (pManager) pManager->SetPackage(0, false);
  ShowPanelSettings(false);
  Show(panelDownloadDefault, true);
}

void GameManager::DownloadYes() {
  PackageManager::forAsset = forPackage;
  if (forPackage == 0) {
    if (pManager) pManager->SetPackage(0, false);
    return;
  }
  Show(downloadDialog, false);
  ShowPanelSettings(false);
  Show(panelDownload, true);
}

}  // namespace glimmer
