#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace glimmer {

// Every name formed from a package name: preference keys, resources, folders, download
// addresses and analytics events. Parts are joined without separators, numbers in decimal.
class PackageNames {
 public:
  // "qx_bexons" -> "QX_BEXONS".
  static std::string Upper(std::string_view packageName);

  // Preference keys. `index` is the zero-based level index, `level` the one-based number.
  static std::string CurrentLevelKey(std::string_view p) { return Join(p, "CurrentLevel"); }
  static std::string FoundMaskKey(std::string_view p, int index) { return Join(p, std::to_string(index)); }
  static std::string SolvedCountKey(std::string_view p) { return Join(p, "S"); }
  static std::string ErrorCountKey(std::string_view p, int level) {
    return "ErrorCount" + std::string(p) + std::to_string(level);
  }
  static std::string CompletionShownKey(std::string_view p, int level) {
    return std::string(p) + std::to_string(level) + "NEW";
  }
  static std::string PackageSolvedKey(std::string_view p) { return "Package" + std::string(p) + "Solved"; }
  static std::string TypeWriterKey(std::string_view p, int index) {
    return std::string(p) + "TypeWriterOnForLevel" + std::to_string(index);
  }
  static std::string SolvedLogKey(std::string_view p) { return "SOLVED_LOG_FOR_" + std::string(p); }

  // Resources and bundle assets.
  static std::string CoordinatesName(std::string_view p) { return Join(p, "_cordinates"); }
  static std::string LevelPictureName(int level) { return std::to_string(level); }
  static std::string ThumbnailName(int level) { return std::to_string(1000 + level); }
  static std::string ClothesPicturePath(std::string_view p) {
    return "Sprites/CharacterClothes/" + std::string(p) + "/Girl";
  }

  // Files of a downloaded package under the app's data directory.
  static std::filesystem::path PackageFolder(const std::filesystem::path& dataDir, std::string_view p) {
    return dataDir / std::string(p);
  }
  static std::string ManifestFileName() { return "AssetBundles"; }
  static std::string TextBundleFileName(std::string_view p) { return Join(p, "_txt"); }
  static std::string PictureBundleFileName(std::string_view p) { return std::string(p); }
  // base + "asset_bundles/android/" + P + "/" + file.
  static std::string DownloadAddress(std::string_view base, std::string_view p, std::string_view file);

  // Analytics events; each ends with the first package's name in capitals.
  static std::string PackageActivatedEvent(std::string_view p) {
    return "BOOK_PACKAGE_ACTIVATED_" + Upper(p) + "_IN_" + "QX_DRAVENS";
  }
  static std::string PackageDownloadedEvent(std::string_view p) {
    return "BOOK_PACKAGE_DOWNLOADED_" + Upper(p) + "_FROM_" + "QX_DRAVENS";
  }
  static std::string PackageCompletedEvent(std::string_view p) {
    return "PACKAGE_COMPLETED_" + Upper(p) + "_IN_" + "QX_DRAVENS";
  }
  static std::string ActivePackageEvent(std::string_view p) {
    return "ACTIVE_PACKAGE_" + Upper(p) + "_IN_" + "QX_DRAVENS";
  }

 private:
  static std::string Join(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }
};

}  // namespace glimmer
