#include "packages/package_install.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"

namespace glimmer {

namespace fs = std::filesystem;

namespace {

// A directory's entries (names added, renamed) reach the disk only with a flush of the
// directory itself.
std::string FlushDirectory(const fs::path& directory) {
  const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return "cannot open " + directory.string() + ": " + std::strerror(errno);
  std::string error;
  if (::fsync(descriptor) != 0) error = "cannot flush " + directory.string() + ": " + std::strerror(errno);
  ::close(descriptor);
  return error;
}

}  // namespace

HttpRequestOptions PackageInstall::FileRequest(const std::string& url, const fs::path& file, bool bundle,
                                               const BundleManifest::Entry* entry) {
  HttpRequestOptions options;
  options.url = url;
  options.file = file;
  options.syncFile = true;
  if (bundle) {
    options.maxBodyBytes = entry ? entry->size : 1;
    options.hashBody = true;
  } else {
    options.maxBodyBytes = kManifestMaxBytes;
  }
  return options;
}

std::string PackageInstall::MoveIntoPlace(const fs::path& temporary, const fs::path& folder) {
  // The files' names inside the temporary folder first, so the renamed folder cannot come
  // back from a power cut without them.
  if (std::string error = FlushDirectory(temporary); !error.empty()) return error;
  std::error_code code;
  fs::rename(temporary, folder, code);
  if (code) return "cannot install " + folder.string() + ": " + code.message();
  // The package is whole from here on; were the rename lost to a power cut, the next start
  // would find only a temporary folder and remove it.
  const fs::path parent = folder.has_parent_path() ? folder.parent_path() : fs::path(".");
  if (const std::string error = FlushDirectory(parent); !error.empty()) Log::Warning(error);
  return {};
}

}  // namespace glimmer
