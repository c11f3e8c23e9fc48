/*
 * Switches the game between its packages and hands out their level descriptions, hints and
 * pictures. Package 0 comes from the packaged resources and is ready within SetPackage; the others
 * are read from a picture bundle and a text bundle in their package folder. A downloaded package
 * goes through two stages: SetPackage makes its number current and opens the picture bundle, and
 * ActivatePackage then takes over its content. With a blocking open both happen in one call; with
 * an asynchronous one, activation waits for Release in the download panel. ACTIVE_PACKAGE and
 * myPictureBundle are shared by all these steps.
 */
#include "packages/package_manager.h"

#include "platform/core/big_block_pool.h"

#include "book/fill_book_page.h"
#include "game/game_manager.h"
#include "game/level_description.h"
#include "localization/flags_values.h"
#include "localization/localization.h"
#include "packages/package_names.h"
#include "platform/assets/bundle_load_request.h"
#include "platform/assets/bundle_manifest.h"
#include "platform/assets/content_bundle.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/net/http_request.h"
#include "platform/core/scene_object.h"
#include "platform/graphics/picture.h"
#include "platform/store/preference_store.h"
#include "platform/ui/material.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "services/firebase_manager.h"

namespace glimmer {

PackageManager::PackageManager() = default;
PackageManager::~PackageManager() = default;

namespace {
Localization* GameLocalization() {
  GameManager* game = GameManager::instance;
  return game ? game->Object().GetComponent<Localization>() : nullptr;
}
}  // namespace

// With start true the bundle is opened and activated before the call returns, and a failure ends
// in package 0. With start false only the opening is begun, so ACTIVE_PACKAGE already names the
// new package while the level data is still the old one's.
void PackageManager::SetPackage(int setForAsset, bool start) {
  if (setForAsset < 0 || setForAsset > 3) {
    Log::Warning("no package ", setForAsset, "; the first package is activated instead");
    setForAsset = 0;
  }
  // 1. An opening still under way would leave another package's bundle open.
  if (bundleOpening_) {
    StopRoutine(bundleOpening_);
    bundleOpening_ = {};
  }
  if (myPictureBundle) {
    // The pointer must be null afterwards, because step 4 opens a bundle only when none is held.
    myPictureBundle->Unload(true);
    myPictureBundle.reset();
  }
  // Blocks kept for reuse fit the last package's pictures; another package's are of other sizes.
  BigBlockPool::Shared().ReleaseKept();
  if (setForAsset != 0) {
    // 2.
    ACTIVE_PACKAGE = setForAsset;
  } else {
    // 3. The first package, at once, from the packaged resources.
    ACTIVE_PACKAGE = 0;
    const std::string& name = packages[0];
    if (auto text = PackagedResources::Instance().LoadText(PackageNames::CoordinatesName(name))) {
      GameManager::coordinates = *text;
    } else {
      Log::Error("level description ", PackageNames::CoordinatesName(name), " is missing from the resources");
    }
    ShowPackageTitle();
    if (GameManager* game = GameManager::instance) game->LoadLevesData();
    GameManager::currentLevel = PreferenceStore::Instance().GetInt(PackageNames::CurrentLevelKey(name));
    // A stored level below 1 is raised to 1 before SetStartImage receives it.
    if (GameManager::currentLevel < 1) GameManager::currentLevel = 1;
    if (Localization* localization = GameLocalization()) localization->UpdateUI(Localization::selectedLanguage);
    if (GameManager* game = GameManager::instance) game->SetStartImage(GameManager::currentLevel);
    SetAndSaveActivePackage();
    if (fbPage) fbPage->SetSelector(ACTIVE_PACKAGE);
  }
  // 4.
  if (!myPictureBundle && ACTIVE_PACKAGE != 0) {
    if (start) {
      LoadBundle(packages[ACTIVE_PACKAGE]);
      // Null covers both failures of LoadBundle: the bundle did not open, or it opened but
      // ActivatePackage refused it.
      if (!myPictureBundle) {
        // A downloaded package whose bundle cannot be opened would leave no playable level:
        // play the first package instead. Every progress key stays; the folder stays too.
        Log::Warning("package ", packages[ACTIVE_PACKAGE],
                     " cannot be opened; the first package is played instead, its progress is kept");
        // This recursion goes one deep, since step 4 skips package 0. The inner call has already
        // done steps 5 and 6 for the package that is really played, hence the return.
        SetPackage(0, true);
        return;
      }
    } else {
      LoadBundleAsync(packages[ACTIVE_PACKAGE]);
    }
  }
  // 5.
  if (girlMaterial) {
    // The clothes picture is in the packaged resources for downloaded packages too, so it does not
    // have to wait for the bundle.
    girlMaterial->mainTexture =
        PackagedResources::Instance().LoadPicture(PackageNames::ClothesPicturePath(packages[ACTIVE_PACKAGE]));
  }
  // 6.
  if (firebaseManager) firebaseManager->LogFirebaseEvent(PackageNames::PackageActivatedEvent(packages[ACTIVE_PACKAGE]));
}

void PackageManager::ShowPackageTitle() {
  const int language = Localization::selectedLanguage;
  if (language >= 0 && language < static_cast<int>(Localization::data.size())) {
    Localization::gamenames = LevelDescription::SplitFields(Localization::data[language]);
  }
  // Field 0 of a language's row is not a package title: package 0 uses field 1 and package 3 uses
  // field 4. A row that is too short leaves the title as it was.
  const std::size_t field = static_cast<std::size_t>(ACTIVE_PACKAGE) + 1;
  if (!settingsTitle || field >= Localization::gamenames.size()) return;
  if (Localization* localization = GameLocalization()) {
    localization->ShowText(settingsTitle, Localization::gamenames[field]);
  } else {
    settingsTitle->text = Localization::gamenames[field];
  }
}

void PackageManager::LoadBundle(const std::string& packageName) {
  localPath = (PackageNames::PackageFolder(AppPaths::PersistentDataPath(), packageName) /
               PackageNames::PictureBundleFileName(packageName))
                  .string();
  std::string error;
  myPictureBundle = ContentBundle::Open(localPath, &error);
  if (myPictureBundle) {
    if (ActivatePackage()) return;
    // Without its level description the package cannot be played: it is not activated.
    myPictureBundle->Unload(true);
    myPictureBundle.reset();
    if (textLoading) textLoading->text = "Failed to load!";
    return;
  }
  if (textLoading) textLoading->text = "Failed to load!";
  Log::Error("failed to load the picture bundle ", localPath, ": ", error);
}

void PackageManager::LoadBundleAsync(const std::string& packageName) {
  // The button stays off while the bundle opens; ShowLoadProgress turns it on again whether or not
  // the opening succeeds.
  if (backButton) backButton->SetInteractable(false);
  localPath = (PackageNames::PackageFolder(AppPaths::PersistentDataPath(), packageName) /
               PackageNames::PictureBundleFileName(packageName))
                  .string();
  if (textIndicator) textIndicator->text = std::to_string(0);
  ShowStatus(2, true);
  if (!myPictureBundle) LoadBandleAsync(localPath);
}

bool PackageManager::ActivatePackage() {
  const std::string& p = packages[ACTIVE_PACKAGE];
  // The level description is read first because it is the one step here that can refuse the
  // package. Everything below changes the game's state, so nothing has to be undone on failure.
  // ACTIVE_PACKAGE must already be set.
  if (!LoadCoordinatesFromBundle(p)) {
    Log::Error("package ", p, " is not activated: its level description cannot be read");
    return false;
  }
  if (GameManager* game = GameManager::instance) game->LoadLevesData();
  if (Localization* localization = GameLocalization()) localization->UpdateUI(Localization::selectedLanguage);
  GameManager::currentLevel = PreferenceStore::Instance().GetInt(PackageNames::CurrentLevelKey(p));
  if (GameManager::currentLevel < 1) GameManager::currentLevel = 1;
  if (GameManager* game = GameManager::instance) game->SetStartImage(GameManager::currentLevel);
  ShowPackageTitle();
  SetAndSaveActivePackage();
  if (fbPage) fbPage->SetSelector(ACTIVE_PACKAGE);
  return true;
}

void PackageManager::SetAndSaveActivePackage() {
  PreferenceStore& store = PreferenceStore::Instance();
  store.SetInt("ACTIVE_PACKAGE", ACTIVE_PACKAGE);
  store.Save();
  GameManager::LevelSolvedCountForPackage = packages[ACTIVE_PACKAGE];
}

bool PackageManager::ReadFromTextBundle(const std::string& packageName, const std::string& assetName,
                                        std::string& out) {
  localPath = (PackageNames::PackageFolder(AppPaths::PersistentDataPath(), packageName) /
               PackageNames::TextBundleFileName(packageName))
                  .string();
  std::string error;
  if (!myTextBundle) myTextBundle = ContentBundle::Open(localPath, &error);
  if (!myTextBundle) {
    Log::Error("failed to load the text bundle ", localPath, ": ", error);
    return false;
  }
  // The result is tested only after the bundle is closed, so a missing asset does not leave it
  // open for the next call, which would then read from it whatever package was asked for.
  auto text = myTextBundle->LoadText(assetName);
  myTextBundle->Unload(true);
  myTextBundle.reset();
  if (!text) {
    Log::Error("text bundle ", localPath, " has no asset ", assetName);
    return false;
  }
  out = *text;
  return true;
}

bool PackageManager::LoadCoordinatesFromBundle(const std::string& packageName) {
  std::string text;
  if (!ReadFromTextBundle(packageName, PackageNames::CoordinatesName(packageName), text)) return false;
  // The text stays in a local variable until it is known to have lines; the current description is
  // replaced only after that.
  if (LevelDescription::SplitLines(text).empty()) {
    Log::Error("the level description of ", packageName, " is empty");
    return false;
  }
  GameManager::coordinates = text;
  return true;
}

void PackageManager::LoadHints(const std::string& packageName, const std::string& languageCode) {
  std::string text;
  // The asset is named by the language code. When it cannot be read, the hints already loaded
  // stay.
  if (ReadFromTextBundle(packageName, languageCode, text)) Localization::hintInfo = text;
}

bool PackageManager::LoadAsset(const std::string& imageName, Picture& toTexture) {
  bool copied = false;
  {
    // The target's width selects the block; any other width copies nothing and returns false. The
    // limits are the far edges of the blocks: 16 + 480 = 496 by 112 + 800 = 912, and 37 + 182 =
    // 219 by 54 + 148 = 202. A change to a block's offset or size must change its limit as well.
    std::optional<Picture::SizeLimit> largest;
    if (toTexture.Width() == 480) largest = kLargestLevelPicture;
    if (toTexture.Width() == 182) largest = kLargestThumbnail;
    std::shared_ptr<Picture> source = myPictureBundle ? myPictureBundle->LoadPicture(imageName, largest) : nullptr;
    if (!source) {
      Log::Warning("picture ", imageName, " is not in the open picture bundle");
    } else if (toTexture.Width() == 480) {
      copied = CopyBlock(*source, imageName, 16, 112, 480, 800, toTexture);
    } else if (toTexture.Width() == 182) {
      copied = CopyBlock(*source, imageName, 37, 54, 182, 148, toTexture);
    }
  }
  // No reference to the bundle's picture outlives this call.
  if (myPictureBundle) myPictureBundle->UnloadUnusedAssets();
  toTexture.Apply();
  return copied;
}

bool PackageManager::CopyBlock(const Picture& source, const std::string& imageName, int x, int y, int width,
                               int height, Picture& target) {
  // The block's far edge may touch the picture's edge but not pass it: a level picture 496 wide
  // fits, one 495 wide is refused.
  if (source.Width() < x + width || source.Height() < y + height) {
    Log::Warning("picture ", imageName, " is ", source.Width(), " x ", source.Height(), ", too small for its block");
    return false;
  }
  target.CopyBlockFrom(source, x, y, width, height, 0, 0);
  return true;
}

}  // namespace glimmer
