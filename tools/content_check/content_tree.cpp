/*
 * Maps a package number to its places on disk and runs the level checker over them. Package 0
 * takes its description and pictures from the resources folder, the others from the levels folder
 * and the served bundle; scene records come from the levels folder for all. Check opens the
 * pictures first and then passes everything to LevelChecker.
 */
#include "content_tree.h"

#include "../common/scene_kinds.h"
#include "bundle_picture_source.h"
#include "folder_picture_source.h"
#include "level_checker.h"

namespace glimmer::content {

namespace {
// The number indexes the table directly, so it must be 0 to 3.
std::string NameOf(int package) { return std::string(kPackageNames[static_cast<std::size_t>(package)]); }
}  // namespace

std::filesystem::path ContentTree::DescriptionFile(int package) const {
  const std::string name = NameOf(package);
  return (package == 0 ? resources : levels / name) / (name + "_cordinates.txt");
}

std::filesystem::path ContentTree::SceneRecordFile(int package) const {
  const std::string name = NameOf(package);
  return levels / name / (name + "_scene.txt");
}

std::filesystem::path ContentTree::PictureBundle(int package) const {
  const std::string name = NameOf(package);
  return server / "asset_bundles" / "android" / name / name;
}

std::unique_ptr<PictureSource> ContentTree::OpenPictures(int package, std::string* error) const {
  if (package == 0) return std::make_unique<FolderPictureSource>(resources);
  return BundlePictureSource::Open(PictureBundle(package), error);
}

std::vector<std::string> ContentTree::Check(int package, unsigned threads) const {
  std::string error;
  const std::unique_ptr<PictureSource> pictures = OpenPictures(package, &error);
  // Without pictures there is nothing to compare, so the reason for the failed opening becomes the
  // only problem in the list.
  if (!pictures) return {error};
  return LevelChecker::CheckPackage(DescriptionFile(package), *pictures, kLevelsPerPackage,
                                    threads, SceneRecordFile(package));
}

}  // namespace glimmer::content
