#pragma once

#include <array>
#include <memory>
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
  // Shared: a worker decoding a level ahead keeps the bundle it reads from alive.
  std::shared_ptr<ContentBundle> myPictureBundle;
  std::unique_ptr<ContentBundle> myTextBundle;
  std::shared_ptr<Material> girlMaterial;
  bool DOWNLOADED = false;
  bool LOADED = false;
  bool ERROR = false;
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

 private:
  Routine OpenPictureBundle(std::string path);
  static bool CopyBlock(const Picture& source, const std::string& imageName, int x, int y, int width, int height,
                        Picture& target);
  // Opens the text bundle, copies one text asset out and closes it again; false when it fails.
  bool ReadFromTextBundle(const std::string& packageName, const std::string& assetName, std::string& out);
  void ShowPackageTitle();
};

}  // namespace glimmer
