/*
 * Serves PNG bytes by name from a zip archive that stays open as long as the object lives. Open
 * hands the archive to the object, which then owns it, and ReadPng unpacks one whole entry per
 * call without decoding the picture. The lock covers lookup and reading together, so several
 * threads can share one source.
 */
#include "bundle_picture_source.h"

#include <zip.h>

namespace glimmer::content {

std::unique_ptr<BundlePictureSource> BundlePictureSource::Open(const std::filesystem::path& bundle,
                                                               std::string* error) {
  int code = 0;
  // ZIP_CHECKCONS adds consistency checks on the archive's structure, so some damage is reported
  // here and not at a later read.
  zip_t* archive = zip_open(bundle.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (archive == nullptr) {
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, code);
    *error = bundle.filename().string() + " does not open: " + zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return nullptr;
  }
  // std::make_unique cannot reach the private constructor, hence the plain new.
  return std::unique_ptr<BundlePictureSource>(new BundlePictureSource(archive));
}

// Frees the archive without writing anything back, as it was only opened for reading.
BundlePictureSource::~BundlePictureSource() { zip_discard(archive_); }

std::optional<std::string> BundlePictureSource::ReadPng(std::string_view name,
                                                        std::string* error) const {
  const std::string entry = std::string(name) + ".png";
  std::lock_guard<std::mutex> lock(mutex_);
  zip_stat_t stat;
  zip_stat_init(&stat);
  // The size must be known as well, because it sets the length of the buffer below.
  if (zip_stat(archive_, entry.c_str(), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
    *error = entry + " is missing";
    return std::nullopt;
  }
  zip_file_t* file = zip_fopen(archive_, entry.c_str(), 0);
  if (file == nullptr) {
    *error = entry + " cannot be read";
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(stat.size), '\0');
  const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
  zip_fclose(file);
  // A short read and libzip's -1 for an error both differ from the expected size. The entry is
  // closed before this test, so neither outcome leaks it.
  if (read != static_cast<zip_int64_t>(stat.size)) {
    *error = entry + " is damaged";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace glimmer::content
