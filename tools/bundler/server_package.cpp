/*
 * Checks a package's two bundles and then writes the manifest that describes them. The order
 * matters: a check that fails returns before ReplaceFile is reached, so a manifest already in the
 * folder stays untouched.
 */
#include "server_package.h"

#include "../common/replace_file.h"
#include "../common/scene_kinds.h"
#include "platform/assets/bundle_manifest.h"
#include "platform/assets/content_bundle.h"

namespace glimmer::content {

bool ServerPackage::Complete(const std::filesystem::path& folder, const std::string& name,
                             std::string* error) {
  const std::filesystem::path textBundle = folder / (name + "_txt");
  const std::filesystem::path pictureBundle = folder / name;
  // The opened bundle is dropped at once, as only the fact that it opens counts; the picture
  // bundle below is kept for the lookups.
  if (!ContentBundle::Open(textBundle, error)) {
    *error = "text bundle does not open: " + *error;
    return false;
  }
  const auto pictures = ContentBundle::Open(pictureBundle, error);
  if (!pictures) {
    *error = "picture bundle does not open: " + *error;
    return false;
  }
  for (int level = 1; level <= kLevelsPerPackage; ++level) {
    // Level 7 needs pictures "7" and "1007". With 200 levels the two ranges, 1 to 200 and 1001 to
    // 1200, cannot overlap.
    for (int picture : {level, 1000 + level}) {
      if (!pictures->Contains(std::to_string(picture))) {
        *error = "picture bundle lacks picture " + std::to_string(picture);
        return false;
      }
    }
  }
  BundleManifest manifest;
  // The text bundle is added to the manifest first, then the picture bundle.
  for (const std::filesystem::path& bundle : {textBundle, pictureBundle}) {
    auto entry = BundleManifest::Describe(bundle);
    if (!entry) {
      *error = "cannot hash " + bundle.string();
      return false;
    }
    manifest.Add(std::move(*entry));
  }
  if (!ReplaceFile(folder / "AssetBundles", manifest.Format())) {
    *error = "cannot write " + (folder / "AssetBundles").string();
    return false;
  }
  return true;
}

}  // namespace glimmer::content
