#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/assets/bundle_manifest.h"
#include "platform/net/http_request_options.h"

namespace glimmer {

// How a package's files reach the device so that only a finished install can ever be found:
// each file is downloaded into the temporary folder, checked, flushed to the disk, and the
// folder is renamed into place last, with the directories flushed around the rename.
class PackageInstall {
 public:
  // The manifest is a few lines; anything much larger is not one.
  static constexpr std::uint64_t kManifestMaxBytes = 64 * 1024;

  // The request for one file of the package: a bundle is limited to its manifest entry's size
  // (a missing entry allows one byte, already wrong) and hashed as it arrives; the manifest
  // itself (no entry wanted) to kManifestMaxBytes. Both are on the disk before they count as done.
  static HttpRequestOptions FileRequest(const std::string& url, const std::filesystem::path& file, bool bundle,
                                        const BundleManifest::Entry* entry);

  // Renames the temporary folder to the package folder so that a power cut leaves either no
  // package or the whole of it; empty once the folder is in place, else why it is not.
  static std::string MoveIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& folder);
};

}  // namespace glimmer
