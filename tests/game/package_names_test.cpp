/*
 * Pins the exact strings built from a package name: preference keys, file and folder names,
 * download addresses and event names. The expectations are written out as literals, so a change in
 * spelling, order or letter case fails here. That matters most for keys and file names, since data
 * stored under an old string is not found under a new one.
 */
#include <gtest/gtest.h>

#include "packages/package_manager.h"
#include "packages/package_names.h"

namespace glimmer {
namespace {

// With no separator, a name ending in a digit could collide: "a1" with 1 and "a" with 11 both give
// "a11". The names used here end in letters, which keeps one- to three-digit numbers unambiguous.
TEST(PackageNamesTest, KeysJoinNameAndNumberWithoutSeparators) {
  EXPECT_EQ(PackageNames::FoundMaskKey("qx_dravens", 2), "qx_dravens2");
  // The number follows the name directly even when a word stands before or after the pair.
  EXPECT_EQ(PackageNames::ErrorCountKey("qx_dravens", 3), "ErrorCountqx_dravens3");
  EXPECT_EQ(PackageNames::CompletionShownKey("qx_dravens", 3), "qx_dravens3NEW");
  EXPECT_EQ(PackageNames::FoundMaskKey("qx_dravens", 11), "qx_dravens11");
  EXPECT_EQ(PackageNames::ErrorCountKey("qx_dravens", 12), "ErrorCountqx_dravens12");
  EXPECT_EQ(PackageNames::CompletionShownKey("qx_dravens", 12), "qx_dravens12NEW");
  EXPECT_EQ(PackageNames::FoundMaskKey("qx_ambrels", 0), "qx_ambrels0");
  EXPECT_EQ(PackageNames::FoundMaskKey("qx_ambrels", 199), "qx_ambrels199");
  EXPECT_EQ(PackageNames::CurrentLevelKey("qx_bexons"), "qx_bexonsCurrentLevel");
  EXPECT_EQ(PackageNames::SolvedCountKey("qx_corvils"), "qx_corvilsS");
  EXPECT_EQ(PackageNames::PackageSolvedKey("qx_corvils"), "Packageqx_corvilsSolved");
  EXPECT_EQ(PackageNames::TypeWriterKey("qx_bexons", 4), "qx_bexonsTypeWriterOnForLevel4");
  EXPECT_EQ(PackageNames::SolvedLogKey("qx_bexons"), "SOLVED_LOG_FOR_qx_bexons");
}

TEST(PackageNamesTest, FilesAddressesAndEvents) {
  EXPECT_EQ(PackageManager::packages[2], "qx_corvils");
  const auto folder = PackageNames::PackageFolder("/data", PackageManager::packages[2]);
  EXPECT_EQ(folder, std::filesystem::path("/data/qx_corvils"));
  EXPECT_EQ(PackageNames::ManifestFileName(), "AssetBundles");
  // Both bundles share the package's folder, so only the "_txt" ending tells their files apart.
  EXPECT_EQ(PackageNames::TextBundleFileName("qx_corvils"), "qx_corvils_txt");
  EXPECT_EQ(PackageNames::PictureBundleFileName("qx_corvils"), "qx_corvils");
  // The spelling "cordinates" belongs to the expected name and must match letter for letter.
  EXPECT_EQ(PackageNames::CoordinatesName("qx_dravens"), "qx_dravens_cordinates");
  EXPECT_EQ(PackageNames::ClothesPicturePath("qx_bexons"), "Sprites/CharacterClothes/qx_bexons/Girl");
  // The results equal 1000 plus the number, which gives 1 and 200 the same four-digit width.
  EXPECT_EQ(PackageNames::ThumbnailName(1), "1001");
  EXPECT_EQ(PackageNames::ThumbnailName(200), "1200");
  // The base address brings its own trailing slash; the package name then appears as the folder
  // and again within the file name.
  EXPECT_EQ(PackageNames::DownloadAddress("http://127.0.0.1:8080/", "qx_bexons", "qx_bexons_txt"),
            "http://127.0.0.1:8080/asset_bundles/android/qx_bexons/qx_bexons_txt");
  // Event names carry the package in upper case, while keys and files keep it in lower case.
  EXPECT_EQ(PackageNames::PackageDownloadedEvent("qx_bexons"), "BOOK_PACKAGE_DOWNLOADED_QX_BEXONS_FROM_QX_DRAVENS");
  EXPECT_EQ(PackageNames::PackageActivatedEvent("qx_ambrels"), "BOOK_PACKAGE_ACTIVATED_QX_AMBRELS_IN_QX_DRAVENS");
  EXPECT_EQ(PackageNames::PackageCompletedEvent("qx_dravens"), "PACKAGE_COMPLETED_QX_DRAVENS_IN_QX_DRAVENS");
  EXPECT_EQ(PackageNames::ActivePackageEvent("qx_corvils"), "ACTIVE_PACKAGE_QX_CORVILS_IN_QX_DRAVENS");
}

}  // namespace
}  // namespace glimmer
