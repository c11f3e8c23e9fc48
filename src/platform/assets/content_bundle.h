#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/picture.h"

struct zip;

namespace glimmer {

class BundleLoadRequest;

// A content bundle: a zip archive of named assets, pictures as "<asset>.png" entries and texts
// as UTF-8 "<asset>.txt" entries, found by name without extension.
//
// Opening validates the whole archive (structure, entry names and sizes, every entry's data
// against its checksum), so a truncated or damaged download is refused at once rather than
// failing later in the middle of a level. The archive stays open until Unload.
class ContentBundle {
 public:
  // Larger entries, or more of them, are refused before anything is allocated for them.
  static constexpr std::uint64_t kMaxEntryBytes = 64ull * 1024 * 1024;
  static constexpr std::int64_t kMaxEntries = 10000;

  // nullptr and the reason in `error` when the file is missing or not a valid bundle.
  static std::unique_ptr<ContentBundle> Open(const std::filesystem::path& path,
                                             std::string* error);
  // Opens on a worker thread; poll the request from the main thread.
  static std::shared_ptr<BundleLoadRequest> OpenAsync(std::filesystem::path path);

  ContentBundle(const ContentBundle&) = delete;
  ContentBundle& operator=(const ContentBundle&) = delete;
  ~ContentBundle();

  bool IsOpen() const { return archive_ != nullptr; }
  bool Contains(std::string_view name) const;
  // Asset names without extension, sorted.
  std::vector<std::string> AssetNames() const;

  // The decoded picture. The bundle keeps the picture it loaded and hands out the same one while
  // it keeps it. nullptr if there is no such picture, it does not decode or the bundle is closed.
  // With `largest`, a picture declaring more pixels is refused (with a log line) before decoding.
  std::shared_ptr<Picture> LoadPicture(std::string_view name,
                                       std::optional<Picture::SizeLimit> largest = std::nullopt);
  // The undecoded bytes of a picture, for decoding elsewhere. Unlike the rest, safe to call from
  // any thread while the bundle object lives (a worker decoding ahead); nullopt once unloaded.
  std::optional<std::vector<std::uint8_t>> ReadPictureBytes(std::string_view name) const;
  // The text's bytes exactly (carriage returns kept); nullopt if absent or closed.
  std::optional<std::string> LoadText(std::string_view name);

  // Closes the archive; nothing more can be loaded from it. With `unloadAllLoadedObjects` the
  // bundle also lets go of the pictures it keeps, so each dies when its last caller releases it.
  void Unload(bool unloadAllLoadedObjects);
  // Lets go of every kept picture that nobody else holds; returns how many.
  int UnloadUnusedAssets();

  // The opening itself; `progress` (0..1) is told as entries are checked, and a set `cancel`
  // stops the work early with an error.
  static std::unique_ptr<ContentBundle> OpenWithProgress(const std::filesystem::path& path,
                                                         std::string* error,
                                                         const std::function<void(float)>& progress,
                                                         const std::atomic<bool>* cancel);

 private:
  enum class Kind { kPicture, kText };
  struct Asset {
    std::uint64_t index = 0;
    std::uint64_t size = 0;
  };

  explicit ContentBundle(zip* archive) : archive_(archive) {}
  std::optional<std::vector<std::uint8_t>> ReadEntry(const Asset& asset) const;
  std::optional<std::vector<std::uint8_t>> ReadEntryLocked(const Asset& asset) const;  // with archiveMutex_ held
  const Asset* Find(std::map<std::string, Asset, std::less<>> const& assets,
                    std::string_view name) const;

  // Guards the archive handle: libzip's handle is not safe to use from two threads at once.
  mutable std::mutex archiveMutex_;
  zip* archive_ = nullptr;
  std::map<std::string, Asset, std::less<>> pictures_;
  std::map<std::string, Asset, std::less<>> texts_;
  std::map<std::string, std::shared_ptr<Picture>, std::less<>> kept_;
};

}  // namespace glimmer
