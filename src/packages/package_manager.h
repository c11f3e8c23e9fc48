#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/graphics/picture.h"

namespace glimmer {

class SceneObject;
class FillBookPage;
class Button;
class TextLabel;
class Image;
class Picture;
class ContentBundle;
class FirebaseManager;
class HttpRequest;
class BundleLoadRequest;
class BundleManifest;
class SkeletonAnimation;
struct Material;
struct Sprite;

// Owns the four level packages: which one is active, and how its content reaches the game.
class PackageManager : public Component {
 public:
  static inline const std::array<std::string, 4> packages = {"qx_dravens", "qx_bexons", "qx_corvils",
                                                              "qx_ambrels"};
  static inline int forAsset = 0;
  static inline int ACTIVE_PACKAGE = 0;

  SceneObject* downloadPlate = nullptr;
  FillBookPage* fbPage = nullptr;
  std::shared_ptr<Sprite> ambrelsCollage, bexonsCollage, corvilsCollage, dravensCollage;
  Button* backButton = nullptr;
  Button* playButton = nullptr;
  TextLabel* settingsTitle = nullptr;
  TextLabel* textIndicator = nullptr;
  TextLabel* errorText = nullptr;
  TextLabel* textLoading = nullptr;
  Image* loadingBar = nullptr;
  std::string localPath;
  std::string fileURL;
  // The package server base address, a setting; ends in "/".
  std::string packageServerBaseAddress = "http://127.0.0.1:8765/";
  // The three requests of the download chain.
  std::shared_ptr<HttpRequest> wwwManifest, wwwQX, wwwQxTxt;
  // The guide character on the download panel.
  SkeletonAnimation* sGraphics = nullptr;
  // Paces the progress displays.
  static constexpr double wait = 0.05;
  // Shared: a worker decoding a level ahead keeps the bundle it reads from alive.
  std::shared_ptr<ContentBundle> myPictureBundle;
  std::unique_ptr<ContentBundle> myTextBundle;
  std::shared_ptr<Material> girlMaterial;
  bool DOWNLOADED = false;
  bool LOADED = false;
  bool ERROR = false;
  // The status texts resource, its lines, and the selected language's fields.
  std::optional<std::string> status;
  std::vector<std::string> data;
  std::vector<std::string> messages;
  FirebaseManager* firebaseManager = nullptr;
  std::string downloadingPackage;

  PackageManager();
  ~PackageManager() override;

  void SetPackage(int setForAsset, bool start);
  // Takes over the content of the package whose picture bundle is open. False, with a log line
  // and nothing changed, when its level description cannot be read: the caller keeps (or puts
  // back) the package that was active, so no package plays on another one's differences.
  bool ActivatePackage();
  void SetAndSaveActivePackage();
  void LoadBundle(const std::string& packageName);
  void LoadBundleAsync(const std::string& packageName);
  // Opens the picture bundle asynchronously; nothing is activated here.
  void LoadBandleAsync(const std::string& localPath);
  // False when the text bundle or its level description cannot be read; the description stays.
  bool LoadCoordinatesFromBundle(const std::string& packageName);
  void LoadHints(const std::string& packageName, const std::string& languageCode);
  // Copies the double picture (480 wide) or the thumbnail (182 wide) block of a bundle picture.
  // False, with a log line and the pixels unchanged, when the bundle has no such picture or it is
  // too small for the block.
  bool LoadAsset(const std::string& imageName, Picture& toTexture);
  // The largest bundle pictures their use can hold; a picture declaring more is never decoded
  // (a small file can declare a picture of gigabytes).
  static constexpr Picture::SizeLimit kLargestLevelPicture{496, 912};
  static constexpr Picture::SizeLimit kLargestThumbnail{219, 202};

  // The download panel (package_manager_download.cpp).
  void Reset();
  void DownloadPackage(int package);
  void DownloadManifest();
  void DownloadQxTxt(const std::string& assetName);
  void DownloadPlatformBundle(const std::string& assetName);
  void Release();
  void DelayedPlay();
  void TrackEntryDelegate(const std::string& animationName);
  void PlayCharacterAnimation(int track, int animType, bool loop);
  // The folder a package is downloaded into before it is complete: beside its package folder.
  static std::filesystem::path TemporaryFolder(const std::filesystem::path& dataDir, const std::string& packageName);
  // Start-up: removes what an interrupted download left behind.
  static void RemoveStaleDownloads(const std::filesystem::path& dataDir);

 protected:
  void OnCreate() override;

 private:
  Routine OpenPictureBundle(std::string path);
  static bool CopyBlock(const Picture& source, const std::string& imageName, int x, int y, int width, int height,
                        Picture& target);
  Routine ShowDownloadProgress(std::shared_ptr<HttpRequest> request);
  Routine ShowLoadProgress(std::shared_ptr<BundleLoadRequest> request);
  Routine RunManifestStep();
  Routine RunTextBundleStep(std::string assetName);
  Routine RunPictureBundleStep(std::string assetName);
  Routine WaitForCharacter();
  // The request for one file of the chain into the temporary folder; bundles are limited to
  // their size in the manifest and hashed as they arrive.
  std::shared_ptr<HttpRequest> RequestFile(const std::string& fileName, bool bundle);
  // Fails the step (status "Error", the reason on the error line) unless the request succeeded
  // and, for a bundle, its body is what the manifest says.
  bool StepSucceeded(const HttpRequest& request, const std::string& fileName, bool bundle);
  void FailStep(const std::string& reason);
  void ShowStatus(int field, bool dots);
  void SetBar(float fill);
  std::string StatusField(int field) const;

  std::unique_ptr<BundleManifest> manifest_;
  std::string downloadFolder_;
  int packageBeforeOpening_ = 0;
  bool loadFailed_ = false;
  RoutineId downloadProgress_;
  RoutineId bundleOpening_;
  // Opens the text bundle, copies one text asset out and closes it again; false when it fails.
  bool ReadFromTextBundle(const std::string& packageName, const std::string& assetName, std::string& out);
  void ShowPackageTitle();
};

}  // namespace glimmer
