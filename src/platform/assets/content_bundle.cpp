/*
 * Opens a zip archive of pictures and texts, checks it in full up front, and then serves its
 * assets by name. Opening makes two passes: the first fills the name tables from the directory,
 * the second reads all the data. Later loads look up an entry index in those tables and read that
 * entry under archiveMutex_, which guards the archive handle and is also held when Unload clears
 * the tables. Decoded pictures stay in kept_ for reuse. That cache is outside the mutex, so
 * LoadPicture, Unload and UnloadUnusedAssets must not run at the same time.
 */
#include "platform/assets/content_bundle.h"

#include <zip.h>

#include <algorithm>
#include <system_error>

#include "platform/assets/bundle_load_request.h"
#include "platform/core/log.h"

namespace glimmer {
namespace {

constexpr std::string_view kPictureExtension = ".png";
constexpr std::string_view kTextExtension = ".txt";

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // The text belongs to the error object, so it is copied before zip_error_fini releases it.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// "<name>.png" or "<name>.txt" with a plain, non-empty name.
bool SplitEntryName(std::string_view entry, std::string_view* name, bool* isPicture) {
  for (std::string_view extension : {kPictureExtension, kTextExtension}) {
    // "hero.png" gives the name "hero" and a picture; ".png" alone fails the length test because
    // its name would be empty.
    if (entry.size() > extension.size() && entry.ends_with(extension)) {
      *name = entry.substr(0, entry.size() - extension.size());
      *isPicture = extension == kPictureExtension;
      // The explicit length 3 keeps the NUL in the set of refused characters; as a plain literal
      // the set would end before it.
      return name->find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
    }
  }
  return false;
}

}  // namespace

std::unique_ptr<ContentBundle> ContentBundle::Open(const std::filesystem::path& path,
                                                   std::string* error) {
  return OpenWithProgress(path, error, nullptr, nullptr);
}

std::shared_ptr<BundleLoadRequest> ContentBundle::OpenAsync(std::filesystem::path path) {
  return std::make_shared<BundleLoadRequest>(std::move(path));
}

std::unique_ptr<ContentBundle> ContentBundle::OpenWithProgress(
    const std::filesystem::path& path, std::string* error,
    const std::function<void(float)>& progress, const std::atomic<bool>* cancel) {
  std::string reason;
  auto fail = [&](std::string why) -> std::unique_ptr<ContentBundle> {
    reason = path.filename().string() + ": " + std::move(why);
    if (error) *error = reason;
    return nullptr;
  };
  std::error_code code;
  if (!std::filesystem::is_regular_file(path, code)) return fail("no such bundle file");
  const std::uintmax_t fileSize = std::filesystem::file_size(path, code);
  if (code) return fail("cannot read the file size");
  // libzip takes an empty file for an empty archive; for us it is a failed download.
  if (fileSize == 0) return fail("the file is empty");

  int openError = 0;
  // ZIP_CHECKCONS makes libzip compare the archive's headers with each other and refuse it if they
  // disagree.
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &openError);
  if (archive == nullptr) return fail("not a readable bundle (" + ZipErrorText(openError) + ")");
  // The bundle owns the archive from here on, so each later failure closes it through the
  // destructor.
  std::unique_ptr<ContentBundle> bundle(new ContentBundle(archive));

  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count <= 0) return fail("the bundle holds no assets");
  if (count > kMaxEntries) return fail("too many entries (" + std::to_string(count) + ")");

  // First pass: names and declared sizes, so nothing absurd is ever read.
  std::uint64_t totalBytes = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // libzip fills a stat field only when its bit in valid is set, so name and size are tested
    // before use.
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) {
      return fail("entry " + std::to_string(i) + " cannot be read");
    }
    const std::string_view entryName = stat.name;
    std::string_view name;
    bool isPicture = false;
    if (!SplitEntryName(entryName, &name, &isPicture)) {
      return fail("unexpected entry '" + std::string(entryName) + "'");
    }
    if (stat.size > kMaxEntryBytes) {
      return fail("entry '" + std::string(entryName) + "' claims " + std::to_string(stat.size) +
                  " bytes");
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
      return fail("entry '" + std::string(entryName) + "' is encrypted");
    }
    // Checked here so that an unsupported method is named as such, instead of failing later when
    // the entry is opened.
    if ((stat.valid & ZIP_STAT_COMP_METHOD) &&
        !zip_compression_method_supported(static_cast<zip_int32_t>(stat.comp_method), 0)) {
      return fail("entry '" + std::string(entryName) + "' uses an unknown compression");
    }
    // Pictures and texts have separate tables, so "a.png" and "a.txt" can both be stored as "a";
    // only a repeat within one kind is a duplicate. The index kept here is how later reads find
    // the entry.
    auto& assets = isPicture ? bundle->pictures_ : bundle->texts_;
    if (!assets.emplace(std::string(name), Asset{static_cast<std::uint64_t>(i), stat.size}).second) {
      return fail("entry '" + std::string(entryName) + "' appears twice");
    }
    totalBytes += stat.size;
  }

  // Second pass: read every entry through, which checks its data against its CRC.
  std::vector<char> buffer(1 << 16);
  // Counts across all entries, unlike read. With entries of 300 and 100 bytes, progress stands at
  // 300 / 400 = 0.75 after the first.
  std::uint64_t doneBytes = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    if (file == nullptr) {
      return fail("entry " + std::to_string(i) + " cannot be opened (" +
                  zip_strerror(archive) + ")");
    }
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    std::uint64_t read = 0;
    while (true) {
      // Asked before each chunk of at most 64 KiB, so a large entry does not hold up a cancel. The
      // entry handle has no owner object, so each way out of the loop must close it.
      if (cancel && cancel->load(std::memory_order_relaxed)) {
        zip_fclose(file);
        return fail("cancelled");
      }
      const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
      if (got < 0) {
        // Copied before the close, since the message belongs to the file handle.
        const std::string why = zip_file_strerror(file);
        zip_fclose(file);
        return fail("entry '" + std::string(stat.name) + "' is damaged (" + why + ")");
      }
      if (got == 0) break;
      read += static_cast<std::uint64_t>(got);
      doneBytes += static_cast<std::uint64_t>(got);
      // An entry that unpacks to more than it declared is abandoned at once, and the size
      // comparison after the loop rejects it. Leaving before the progress call also keeps the
      // reported value from passing 1.
      if (read > stat.size) break;
      if (progress && totalBytes > 0) {
        progress(static_cast<float>(static_cast<double>(doneBytes) / static_cast<double>(totalBytes)));
      }
    }
    zip_fclose(file);
    if (read != stat.size) {
      return fail("entry '" + std::string(stat.name) + "' does not hold its declared size");
    }
  }
  // Entries that are all empty report nothing in the loop, so this call is what brings them to 1.
  if (progress) progress(1.0f);
  return bundle;
}

ContentBundle::~ContentBundle() { Unload(true); }

bool ContentBundle::Contains(std::string_view name) const {
  if (!IsOpen()) return false;
  return pictures_.find(name) != pictures_.end() || texts_.find(name) != texts_.end();
}

std::vector<std::string> ContentBundle::AssetNames() const {
  std::vector<std::string> names;
  if (!IsOpen()) return names;
  for (const auto& [name, asset] : pictures_) names.push_back(name);
  for (const auto& [name, asset] : texts_) {
    // A name present as both picture and text is listed once.
    if (pictures_.find(name) == pictures_.end()) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The pointer leads into the table itself, so it is good only until Unload clears that table.
const ContentBundle::Asset* ContentBundle::Find(
    const std::map<std::string, Asset, std::less<>>& assets, std::string_view name) const {
  if (!IsOpen()) return nullptr;
  const auto found = assets.find(name);
  return found == assets.end() ? nullptr : &found->second;
}

// Returns the PNG file's bytes undecoded and leaves kept_ alone, which is what lets a worker call
// it beside the main thread. After Unload the table is empty and the result is nullopt.
std::optional<std::vector<std::uint8_t>> ContentBundle::ReadPictureBytes(std::string_view name) const {
  // Unload empties the asset tables from the main thread while a worker may be here: the lookup
  // needs the lock as much as the archive does.
  std::lock_guard lock(archiveMutex_);
  const auto found = pictures_.find(name);
  if (found == pictures_.end()) return std::nullopt;
  return ReadEntryLocked(found->second);
}

std::optional<std::vector<std::uint8_t>> ContentBundle::ReadEntry(const Asset& asset) const {
  // The mutex is not recursive: code that already holds it must call ReadEntryLocked directly.
  std::lock_guard lock(archiveMutex_);
  return ReadEntryLocked(asset);
}

std::optional<std::vector<std::uint8_t>> ContentBundle::ReadEntryLocked(const Asset& asset) const {
  // An Unload may have run between the caller's lookup and its taking of the lock.
  if (archive_ == nullptr) return std::nullopt;
  zip_file_t* file = zip_fopen_index(archive_, asset.index, 0);
  if (file == nullptr) return std::nullopt;
  // The size was bounded when the bundle was opened.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(asset.size));
  std::uint64_t read = 0;
  // zip_fread may return less than asked, so reading goes on until the declared size is reached.
  // An early end or an error leaves read short, and the partial bytes are dropped.
  while (read < asset.size) {
    const zip_int64_t got = zip_fread(file, bytes.data() + read, asset.size - read);
    if (got <= 0) break;
    read += static_cast<std::uint64_t>(got);
  }
  const bool complete = read == asset.size;
  zip_fclose(file);
  if (!complete) return std::nullopt;
  return bytes;
}

std::shared_ptr<Picture> ContentBundle::LoadPicture(std::string_view name, std::optional<Picture::SizeLimit> largest) {
  const Asset* asset = Find(pictures_, name);
  // The table is asked before the cache, so after Unload(false) a picture still in kept_ is no
  // longer handed out by name.
  if (asset == nullptr) return nullptr;
  if (const auto kept = kept_.find(name); kept != kept_.end()) {
    // The kept picture may have been decoded under a larger limit or none, so it is measured
    // again. One of 512 x 300 is refused for a limit of 256 x 400 by its width alone, and stays in
    // the cache for other callers.
    if (largest && (kept->second->Width() > largest->width || kept->second->Height() > largest->height)) {
      Log::Warning("content bundle: picture ", name, " is ", kept->second->Width(), " x ", kept->second->Height(),
                   " pixels, more than the ", largest->width, " x ", largest->height, " its use allows");
      return nullptr;
    }
    return kept->second;
  }
  const auto bytes = ReadEntry(*asset);
  if (!bytes) {
    Log::Warning("content bundle: picture ", name, " cannot be read");
    return nullptr;
  }
  std::string reason;
  std::optional<Picture> decoded = Picture::DecodePng(*bytes, &reason, largest);
  if (!decoded) {
    Log::Warning("content bundle: picture ", name, " does not decode: ", reason);
    return nullptr;
  }
  auto picture = std::make_shared<Picture>(std::move(*decoded));
  // Only successes are kept; a picture that failed is read and decoded again at the next request.
  kept_.emplace(std::string(name), picture);
  return picture;
}

// Texts are not cached: each call reads the entry anew and returns its bytes without any
// conversion.
std::optional<std::string> ContentBundle::LoadText(std::string_view name) {
  const Asset* asset = Find(texts_, name);
  if (asset == nullptr) return std::nullopt;
  const auto bytes = ReadEntry(*asset);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

void ContentBundle::Unload(bool unloadAllLoadedObjects) {
  {
    // Waits for a read in progress, so the archive is not closed under it. Clearing the pointer
    // makes a second Unload, such as the destructor's, harmless.
    std::lock_guard lock(archiveMutex_);
    if (archive_ != nullptr) zip_discard(archive_);
    archive_ = nullptr;
    pictures_.clear();
    texts_.clear();
  }
  // This gives up only the bundle's own references; a picture still held elsewhere lives on. With
  // false, the cache stays filled until UnloadUnusedAssets or a later Unload(true).
  if (unloadAllLoadedObjects) kept_.clear();
}

int ContentBundle::UnloadUnusedAssets() {
  int dropped = 0;
  for (auto it = kept_.begin(); it != kept_.end();) {
    // A count of 1 means that kept_ is the sole holder.
    if (it->second.use_count() == 1) {
      it = kept_.erase(it);
      ++dropped;
    } else {
      ++it;
    }
  }
  return dropped;
}

}  // namespace glimmer
