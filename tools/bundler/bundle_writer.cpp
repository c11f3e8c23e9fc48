/*
 * Queues named entries and turns them into a zip archive with libzip. The Add methods do no file
 * access; Write reads the inputs, in the order they were added, and leaves the queue unchanged. It
 * builds a ".partial" file beside the target, and only the final rename touches the target, so a
 * failure before that leaves an earlier bundle as it was.
 */
#include "bundle_writer.h"

#include <zip.h>

#include <system_error>

namespace glimmer::content {
namespace {

// 2020-01-01 00:00:00 UTC: a fixed stamp keeps rebuilt bundles byte-identical.
constexpr time_t kEntryTime = 1577836800;

}  // namespace

// Only the path is kept, so the file must still be there when Write runs.
void BundleWriter::AddPictureFile(std::string name, std::filesystem::path pngFile) {
  entries_.push_back(Entry{std::move(name) + ".png", std::move(pngFile), {}, true});
}

void BundleWriter::AddPicture(std::string name, std::string pngBytes) {
  entries_.push_back(Entry{std::move(name) + ".png", {}, std::move(pngBytes), true});
}

void BundleWriter::AddText(std::string name, std::string utf8) {
  entries_.push_back(Entry{std::move(name) + ".txt", {}, std::move(utf8), false});
}

void BundleWriter::AddEntry(std::string entryName, std::string bytes, bool store) {
  entries_.push_back(Entry{std::move(entryName), {}, std::move(bytes), store});
}

bool BundleWriter::Write(const std::filesystem::path& path, std::string* error) const {
  const std::filesystem::path partial = path.string() + ".partial";
  std::error_code code;
  std::filesystem::remove(partial, code);
  int openError = 0;
  zip_t* archive = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
  if (archive == nullptr) {
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, openError);
    *error = "cannot create " + partial.string() + ": " + zip_error_strerror(&zipError);
    zip_error_fini(&zipError);
    return false;
  }
  // The message has to be taken before zip_discard, which frees the archive that holds it.
  auto fail = [&](const std::string& what) {
    *error = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    std::filesystem::remove(partial, code);
    return false;
  };
  for (const Entry& entry : entries_) {
    zip_source_t* source = nullptr;
    // An empty path marks an entry whose content is in `bytes`, even if those are empty too.
    if (!entry.file.empty()) {
      if (!std::filesystem::is_regular_file(entry.file, code)) {
        *error = "missing input " + entry.file.string();
        zip_discard(archive);
        std::filesystem::remove(partial, code);
        return false;
      }
      source = zip_source_file(archive, entry.file.c_str(), 0, -1);
    } else {
      // libzip reads the buffer when the archive is closed; the entries outlive that.
      source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    }
    // A null source must stop here, before it is handed to zip_file_add.
    if (source == nullptr) return fail("cannot read " + entry.entryName);
    const zip_int64_t index =
        zip_file_add(archive, entry.entryName.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    // The archive takes over the source only when the add succeeds; after a failure it still has
    // to be freed here. A repeated entry name is no failure: ZIP_FL_OVERWRITE lets the later entry
    // replace the earlier.
    if (index < 0) {
      zip_source_free(source);
      return fail("cannot add " + entry.entryName);
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, at, entry.store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_mtime(archive, at, kEntryTime, 0) != 0) {
      return fail("cannot set up " + entry.entryName);
    }
  }
  // libzip reads and compresses the sources here, so an input that fails midway shows up now. A
  // failed close leaves the archive open, which is why `fail` may still use it.
  if (zip_close(archive) != 0) return fail("cannot write " + partial.string());
  std::filesystem::rename(partial, path, code);
  // The successful close has freed the archive, so `fail` must not be called from here on.
  if (code) {
    *error = "cannot rename " + partial.string() + ": " + code.message();
    return false;
  }
  return true;
}

}  // namespace glimmer::content
