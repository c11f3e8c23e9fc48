// The download panel: the three-file download chain into a temporary folder, the checks
// against the bundle manifest, the load progress, and what closing the panel does.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "game/game_manager.h"
#include "game/level_description.h"
#include "localization/flags_values.h"
#include "localization/localization.h"
#include "packages/package_install.h"
#include "packages/package_manager.h"
#include "packages/package_names.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/assets/bundle_load_request.h"
#include "platform/assets/bundle_manifest.h"
#include "platform/assets/content_bundle.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/app_paths.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/net/http_client.h"
#include "platform/net/http_request.h"
#include "platform/text/right_to_left_shaper.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "presentation/character_anim.h"
#include "services/firebase_manager.h"

namespace glimmer {

namespace fs = std::filesystem;

namespace {

// Whole percent, halfway to the even neighbour.
std::string Percent(double fraction) {
  // With the default rounding mode 0.125 gives 12.5 and shows "12", while 0.375 gives 37.5 and
  // shows "38".
  return std::to_string(static_cast<long>(std::nearbyint(fraction * 100)));
}

std::string ReadSmallFile(const fs::path& file) {
  // A file that cannot be opened yields an empty string, which is left to the manifest parser to
  // judge. Binary mode keeps the bytes as they were downloaded.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

fs::path PackageManager::TemporaryFolder(const fs::path& dataDir, const std::string& packageName) {
  // For example "qx_bexons.download". The final step is a rename, which works only within one file
  // system, so the folder belongs in the data directory.
  return dataDir / (packageName + ".download");
}

void PackageManager::RemoveStaleDownloads(const fs::path& dataDir) {
  // Package 0 is skipped because it is never downloaded. The error code overloads do not throw on
  // a file system error, so one stubborn folder does not stop the others from being removed.
  for (std::size_t package = 1; package < packages.size(); ++package) {
    const fs::path folder = TemporaryFolder(dataDir, packages[package]);
    std::error_code code;
    if (!fs::exists(folder, code)) continue;
    fs::remove_all(folder, code);
    if (code) {
      Log::Warning("cannot remove the interrupted download ", folder.string(), ": ", code.message());
    } else {
      Log::Info("removed the interrupted download ", folder.string());
    }
  }
}

void PackageManager::OnCreate() { RemoveStaleDownloads(AppPaths::PersistentDataPath()); }

std::string PackageManager::StatusField(int field) const {
  return field >= 0 && field < static_cast<int>(messages.size()) ? messages[field] : "";
}

// Field 1 downloading, 2 loading, 3 done. The dots end the sentence: after it, or, for a
// right-to-left language, on its left once it is in display order.
void PackageManager::ShowStatus(int field, bool dots) {
  if (!textLoading) return;
  const std::string text = StatusField(field);
  if (FlagsValues::IsRightToLeft(Localization::selectedLanguage)) {
    // The text is shaped before the dots are joined on, so they stay out of the reordering and end
    // up on the left.
    textLoading->text = (dots ? "..." : "") + FlagsValues::ShapeForLanguage(text, Localization::selectedLanguage);
    textLoading->rightToLeftVisual = true;
  } else {
    textLoading->text = dots ? text + "..." : text;
    textLoading->rightToLeftVisual = false;
  }
}

void PackageManager::SetBar(float fill) {
  if (loadingBar) loadingBar->fillAmount = fill;
}

// Opens the panel for the package in forAsset, which the caller sets beforehand. The status
// messages are split before the first ShowStatus needs them, and the flags are cleared before
// DownloadPackage, which may fail or begin opening a bundle at once.
void PackageManager::Reset() {
  // 1.
  firebaseManager = GameManager::instance ? GameManager::instance->GetFirebase() : nullptr;
  // 2.
  status = PackagedResources::Instance().LoadText("Localization/Language/status");
  data = status ? LevelDescription::SplitLines(*status) : std::vector<std::string>{};
  const int language = Localization::selectedLanguage;
  messages = language >= 0 && language < static_cast<int>(data.size()) ? LevelDescription::SplitFields(data[language])
                                                                        : std::vector<std::string>{};
  // 3.
  DOWNLOADED = false;
  LOADED = false;
  ERROR = false;
  loadFailed_ = false;
  // Recorded before SetPackage can overwrite ACTIVE_PACKAGE; Release returns to this package when
  // the new one cannot be played.
  packageBeforeOpening_ = ACTIVE_PACKAGE;
  // Sizes and checksums of an earlier package must not be used to judge this one's files.
  manifest_.reset();
  // 4.
  if (downloadPlate) downloadPlate->SetActive(true);
  if (playButton) playButton->Object().SetActive(false);
  if (backButton) backButton->SetInteractable(true);
  // 5.
  DelayedPlay();
  // 6.
  if (errorText) errorText->text.clear();
  localPath.clear();
  // Assigned afresh each time because DownloadPackage appends the package's name to it.
  fileURL = packageServerBaseAddress + "asset_bundles/android/";
  if (textIndicator) textIndicator->text = "0";
  // 7.
  ShowStatus(1, true);
  // 8.
  SetBar(0);
  if (loadingBar) {
    // The order is that of the packages array, since the package number is the index.
    const std::shared_ptr<Sprite>* collages[] = {&dravensCollage, &bexonsCollage, &corvilsCollage, &ambrelsCollage};
    const int package = forAsset >= 0 && forAsset < 4 ? forAsset : 0;
    loadingBar->sprite = *collages[package];
  }
  // 9.
  DownloadPackage(forAsset);
}

void PackageManager::DownloadPackage(int package) {
  if (package < 0 || package > 3) package = 0;
  const std::string& p = packages[package];
  // 1.
  downloadingPackage = PackageNames::Upper(p);
  // 2.
  fileURL += p + "/";
  // 3.
  const fs::path dataDir = AppPaths::PersistentDataPath();
  localPath = PackageNames::PackageFolder(dataDir, p).string();
  // 4. A package folder is only ever made by a finished, checked install, so it is complete.
  std::error_code code;
  // An installed package goes straight to opening. downloadFolder_ is not set on this path, so
  // Release has no temporary folder to delete.
  if (package == 0 || fs::is_directory(localPath, code)) {
    SetPackage(package, false);
    return;
  }
  // 5. The files go to a temporary folder beside it until all three have been checked.
  const fs::path temporary = TemporaryFolder(dataDir, p);
  fs::remove_all(temporary, code);
  code.clear();
  fs::create_directories(temporary, code);
  // The slash at the end is needed: RequestFile and StepSucceeded append the bare file name.
  localPath = temporary.string() + "/";
  // Kept apart from localPath, which later steps point elsewhere, and set before the error check
  // so that Release can also remove a folder that was only partly created.
  downloadFolder_ = temporary.string();
  if (code) {
    FailStep("cannot create " + temporary.string() + ": " + code.message());
    return;
  }
  DownloadManifest();
}

std::shared_ptr<HttpRequest> PackageManager::RequestFile(const std::string& fileName, bool bundle) {
  const BundleManifest::Entry* entry = bundle && manifest_ ? manifest_->Find(fileName) : nullptr;
  return HttpClient::Instance().Send(PackageInstall::FileRequest(fileURL + fileName, localPath + fileName, bundle, entry));
}

// Records and shows the failure but stops nothing: the calling routine must return by itself. With
// DOWNLOADED false, Release deletes the temporary folder. "Error" is fixed text, so it appears
// even when the status texts could not be loaded.
void PackageManager::FailStep(const std::string& reason) {
  if (textLoading) {
    textLoading->text = "Error";
    textLoading->rightToLeftVisual = false;
  }
  if (errorText) errorText->text = reason;
  ERROR = true;
  DOWNLOADED = false;
  LOADED = false;
  Log::Error("download of ", downloadingPackage, " failed: ", reason);
}

bool PackageManager::StepSucceeded(const HttpRequest& request, const std::string& fileName, bool bundle) {
  if (!request.Succeeded()) {
    FailStep(request.Error());
    return false;
  }
  if (!bundle) {
    std::string why;
    auto parsed = BundleManifest::Parse(ReadSmallFile(localPath + fileName), &why);
    if (!parsed) {
      FailStep("the bundle manifest cannot be read: " + why);
      return false;
    }
    const std::string& p = packages[forAsset];
    // Both bundles must be listed before either is requested, so an incomplete manifest fails here
    // and not after a long download.
    for (const std::string& needed : {PackageNames::TextBundleFileName(p), PackageNames::PictureBundleFileName(p)}) {
      if (!parsed->Find(needed)) {
        FailStep("the bundle manifest does not list " + needed);
        return false;
      }
    }
    manifest_ = std::make_unique<BundleManifest>(std::move(*parsed));
    return true;
  }
  const BundleManifest::Entry* entry = manifest_ ? manifest_->Find(fileName) : nullptr;
  // The size is compared first and gives the clearer reason: with an entry of 1000 bytes and 999
  // received, the error line states both numbers. A missing entry is reported as 0.
  if (!entry || request.BytesReceived() != entry->size) {
    FailStep(fileName + " is " + std::to_string(request.BytesReceived()) + " bytes, the manifest says " +
             std::to_string(entry ? entry->size : 0));
    return false;
  }
  if (request.BodySha256() != entry->sha256) {
    FailStep(fileName + " does not match its checksum in the manifest");
    return false;
  }
  return true;
}

// Starts the first link of the chain. Each later step is started by the routine before it once its
// file has passed StepSucceeded, so the files arrive one after another and a failure ends the
// chain.
void PackageManager::DownloadManifest() { StartRoutine(RunManifestStep()); }

Routine PackageManager::RunManifestStep() {
  // 1.
  const std::string file = PackageNames::ManifestFileName();
  // The member lets Release abort the request; the local copy below keeps it alive for the checks
  // after the member has been reset.
  wwwManifest = RequestFile(file, false);
  std::shared_ptr<HttpRequest> request = wwwManifest;
  co_await WaitFor(std::shared_ptr<const AsyncOperation>(request));
  // 2., 3.
  wwwManifest.reset();
  if (!StepSucceeded(*request, file, false)) co_return;
  // forAsset is read again at every step and used as an index, so it must keep the value the panel
  // was opened with until the chain ends.
  DownloadQxTxt(packages[forAsset]);
}

void PackageManager::DownloadQxTxt(const std::string& assetName) { StartRoutine(RunTextBundleStep(assetName)); }

// The name is taken by value because the routine is suspended during the download, when a
// reference to the caller's string could already be dangling.
Routine PackageManager::RunTextBundleStep(std::string assetName) {
  const std::string file = PackageNames::TextBundleFileName(assetName);
  wwwQxTxt = RequestFile(file, true);
  std::shared_ptr<HttpRequest> request = wwwQxTxt;
  co_await WaitFor(std::shared_ptr<const AsyncOperation>(request));
  wwwQxTxt.reset();
  if (!StepSucceeded(*request, file, true)) co_return;
  DownloadPlatformBundle(packages[forAsset]);
  PlayCharacterAnimation(0, CharacterAnim::CHARACTER_WELCOME_SCREEN, false);
}

void PackageManager::DownloadPlatformBundle(const std::string& assetName) {
  StartRoutine(RunPictureBundleStep(assetName));
}

Routine PackageManager::RunPictureBundleStep(std::string assetName) {
  // 1.
  if (textIndicator) textIndicator->text = "0";
  ShowStatus(1, true);
  SetBar(0);
  // 2.
  const std::string file = PackageNames::PictureBundleFileName(assetName);
  wwwQX = RequestFile(file, true);
  std::shared_ptr<HttpRequest> request = wwwQX;
  // The display runs beside the wait for the request and is stopped right after it, so a late
  // percentage cannot overwrite what the loading stage shows.
  downloadProgress_ = StartRoutine(ShowDownloadProgress(request));
  co_await WaitFor(std::shared_ptr<const AsyncOperation>(request));
  // 3.
  StopRoutine(downloadProgress_);
  wwwQX.reset();
  if (!StepSucceeded(*request, file, true)) co_return;
  // All three files are good: only now does the package folder appear, in one rename.
  const fs::path folder = PackageNames::PackageFolder(AppPaths::PersistentDataPath(), assetName);
  // If the rename fails, DOWNLOADED is still false, and Release removes the temporary folder with
  // its three files.
  if (const std::string error = PackageInstall::MoveIntoPlace(downloadFolder_, folder); !error.empty()) {
    FailStep(error);
    co_return;
  }
  localPath = folder.string();
  ShowStatus(3, false);
  DOWNLOADED = true;
  PlayCharacterAnimation(0, CharacterAnim::CHARACTER_WELCOME_SCREEN, false);
  // Begins opening the new bundle in the background. The game's level data changes only when
  // Release activates the package.
  SetPackage(forAsset, false);
  if (firebaseManager) firebaseManager->LogFirebaseEvent(PackageNames::PackageDownloadedEvent(assetName));
}

Routine PackageManager::ShowDownloadProgress(std::shared_ptr<HttpRequest> request) {
  while (!request->IsDone()) {
    // Until the first bytes arrive the display keeps the 0 it was reset to.
    if (request->BytesReceived() > 0) {
      const float progress = request->Progress();
      if (textIndicator) textIndicator->text = Percent(progress);
      SetBar(progress);
    }
    co_await WaitRealSeconds(wait);
  }
}

void PackageManager::LoadBandleAsync(const std::string& path) { bundleOpening_ = StartRoutine(OpenPictureBundle(path)); }

Routine PackageManager::OpenPictureBundle(std::string path) {
  std::shared_ptr<BundleLoadRequest> request = ContentBundle::OpenAsync(path);
  co_await ShowLoadProgress(request);
}

// Besides drawing the progress, this takes over the opened bundle and settles the outcome: LOADED
// when it can be activated later, loadFailed_ when it could not be opened.
Routine PackageManager::ShowLoadProgress(std::shared_ptr<BundleLoadRequest> request) {
  while (!request->IsDone()) {
    // A tenth is added to both displays, so a progress of 0 shows "10" and fills the bar to 0.1.
    if (textIndicator) textIndicator->text = Percent(request->Progress() + 0.1);
    SetBar(request->Progress() + 0.1f);
    co_await WaitRealSeconds(wait);
  }
  myPictureBundle = request->TakeResult();
  // Placed before the failure branch, which returns early; otherwise a failed opening would leave
  // the panel without a working back button.
  if (backButton) backButton->SetInteractable(true);
  if (!myPictureBundle) {
    // Nothing playable came of it: say so, and offer no play button. Closing the panel removes
    // the damaged folder, so asking again downloads the package anew.
    loadFailed_ = true;
    ERROR = true;
    if (textLoading) {
      textLoading->text = "Failed to load!";
      textLoading->rightToLeftVisual = false;
    }
    if (errorText) errorText->text = request->Error();
    Log::Error("failed to load the picture bundle ", request->Path().string(), ": ", request->Error());
    PlayCharacterAnimation(0, CharacterAnim::CHARACTER_IDLE, true);
    co_return;
  }
  if (textIndicator) textIndicator->text = "DONE!";
  ShowStatus(3, false);
  SetBar(1);
  LOADED = true;
  PlayCharacterAnimation(0, CharacterAnim::CHARACTER_PLAY_SCREEN, false);
  if (downloadPlate) downloadPlate->SetActive(false);
  if (playButton) playButton->Object().SetActive(true);
}

// Closes the panel and settles which package is played. A loaded package is activated; after a
// failed or unfinished opening the earlier package returns; if the download never got as far as
// SetPackage, the active package simply stays.
void PackageManager::Release() {
  // 1. No step resumes after this.
  StopAllRoutines();
  if (sGraphics) sGraphics->onComplete = nullptr;
  // 2. No request writes into the folder once it is deleted.
  for (std::shared_ptr<HttpRequest>* request : {&wwwManifest, &wwwQX, &wwwQxTxt}) {
    if (*request) (*request)->Abort();
    request->reset();
  }
  // 3. Unfinished downloads live in the temporary folder; a package folder is never touched.
  std::error_code code;
  if (!DOWNLOADED && !downloadFolder_.empty() && fs::exists(downloadFolder_, code)) {
    fs::remove_all(downloadFolder_, code);
    if (code) Log::Warning("cannot remove ", downloadFolder_, ": ", code.message());
  }
  // Forgotten so that a later Release cannot delete a folder that a new download has created under
  // the same name.
  downloadFolder_.clear();
  // 4.
  if (LOADED && myPictureBundle && ActivatePackage()) return;
  // Nothing playable came of the load (a bundle that would not open, or one without its level
  // description): remove the damaged folder and keep playing what was active before.
  const bool damaged = loadFailed_ || LOADED;
  // The second condition is a panel closed while the bundle was still opening: with package 0
  // active before and package 2 chosen, ACTIVE_PACKAGE is 2 but no bundle is held. Package 0 comes
  // back, and package 2's folder stays because nothing showed it to be damaged.
  if (damaged || (ACTIVE_PACKAGE != packageBeforeOpening_ && !myPictureBundle)) {
    // ACTIVE_PACKAGE still names the damaged package here, so the folder must go before SetPackage
    // changes it. Package 0 has no folder of its own.
    if (damaged && ACTIVE_PACKAGE != 0) {
      fs::remove_all(PackageNames::PackageFolder(AppPaths::PersistentDataPath(), packages[ACTIVE_PACKAGE]), code);
    }
    // A flag left set would make the next Release treat the restored package as damaged and delete
    // its folder.
    loadFailed_ = false;
    LOADED = false;
    // If the damaged package was also the one active before, its bundle is now gone, and
    // SetPackage falls back to package 0.
    SetPackage(packageBeforeOpening_, true);
  }
}

void PackageManager::DelayedPlay() { StartRoutine(WaitForCharacter()); }

Routine PackageManager::WaitForCharacter() {
  if (!sGraphics) co_return;
  SkeletonAnimation* character = sGraphics;
  co_await WaitUntil([character] { return character->IsActiveAndEnabled(); });
  // Attached before the loop starts, so its completion is not missed. The callback holds this
  // object's address, which is why Release detaches it.
  character->onComplete = [this](int /*track*/, const std::string& name) { TrackEntryDelegate(name); };
  PlayCharacterAnimation(0, CharacterAnim::CHARACTER_WELCOME_SCREEN_LOOP, true);
}

// Picks the next animation from the name of the one that completed; the names must match exactly,
// including case. While the download is neither finished nor failed, the welcome loop is left
// running.
void PackageManager::TrackEntryDelegate(const std::string& animationName) {
  if (animationName == "Play screen") {
    PlayCharacterAnimation(0, CharacterAnim::CHARACTER_IDLE, true);
  } else if (animationName == "welcome screen") {
    PlayCharacterAnimation(0, CharacterAnim::CHARACTER_WELCOME_SCREEN_LOOP, true);
  } else if (animationName == "welcome screen_loop") {
    if (DOWNLOADED) {
      PlayCharacterAnimation(0, CharacterAnim::CHARACTER_PLAY_SCREEN, false);
    } else if (ERROR) {
      PlayCharacterAnimation(0, CharacterAnim::CHARACTER_IDLE, true);
    }
  }
}

void PackageManager::PlayCharacterAnimation(int track, int animType, bool loop) {
  if (sGraphics) sGraphics->SetAnimation(track, CharacterAnim::AnimationName(animType), loop);
}

}  // namespace glimmer
