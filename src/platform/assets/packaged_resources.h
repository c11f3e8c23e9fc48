#pragma once

#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/picture.h"

namespace glimmer {

// Pictures and texts shipped with the app, one file per resource under a root directory,
// addressed by path without extension: picture "Sprites/settingsSoundOn" is
// <root>/Sprites/settingsSoundOn.png, text "Localization/Language/status" is
// <root>/Localization/Language/status.txt.
//
// Loads are cached. A loaded picture stays the same shared object for as long as anyone holds
// it, so loading a path twice never duplicates pixels; UnloadUnusedAssets() lets go of whatever
// only the cache still holds. Paths come from data, so absolute paths and ".." are refused.
class PackagedResources {
 public:
  static PackagedResources& Instance();

  // Rooted at the build's resource directory.
  PackagedResources();
  explicit PackagedResources(std::filesystem::path root);

  // Switches to another root; the cache lets go of everything it holds (pictures still held by
  // callers stay alive with them).
  void SetRoot(std::filesystem::path root);
  std::filesystem::path Root() const;

  // nullptr (and a warning in the log) when the picture is missing, corrupt or the path is refused.
  // A picture being decoded (ahead or by another thread) is waited for, one not yet started is
  // decoded here; pictures of different paths load side by side from several threads.
  std::shared_ptr<Picture> LoadPicture(std::string_view path);
  enum class Pace {
    AllAtOnce,  // every picture a job of its own: done soonest, the pool busy until then
    OneAtATime, // one job in the pool at a time: other work queued meanwhile waits for one picture
  };
  // Starts decoding the pictures at these paths on the worker pool, in this order, for
  // LoadPicture to take; paths already cached or on their way are left alone. Decoded pictures
  // nobody asked for go at the next UnloadUnusedAssets().
  void DecodeAhead(const std::vector<std::string>& paths, Pace pace = Pace::AllAtOnce);
  // Takes into the cache a picture decoded elsewhere from the file at the path (on a worker, ahead
  // of its use) and gives what the cache then holds: the one already cached if there is one, so
  // that a path is still one shared picture.
  std::shared_ptr<Picture> Adopt(std::string_view path, std::shared_ptr<Picture> picture);
  // The file a picture path is read from, for decoding it elsewhere; empty for a refused path.
  std::filesystem::path PictureFile(std::string_view path) const;
  // The file's bytes exactly (UTF-8, carriage returns kept); nullopt when missing or refused.
  std::optional<std::string> LoadText(std::string_view path);
  // True if a picture or a text exists at the path.
  bool Exists(std::string_view path) const;

  // Drops the cache's hold on the picture and the text at the path.
  void Release(std::string_view path);
  // "Unload assets no longer in use": drops every cached picture and text that nothing but the
  // cache holds; returns how many were dropped.
  int UnloadUnusedAssets();

  // A relative path of non-empty components without ".", "..", backslashes or NUL bytes.
  static bool IsValidPath(std::string_view path);

 private:
  struct CachedPicture {
    std::shared_ptr<Picture> held;  // the cache's own hold; empty once released
    std::weak_ptr<Picture> alive;   // still reachable while any caller holds it
  };

  // Pictures decoded ahead on the worker pool. Shared with the jobs, which may outlive the cache.
  struct Ahead {
    std::mutex mutex;
    std::condition_variable decoded;
    std::set<std::string, std::less<>> queued;    // not started: the first to ask takes it over
    std::set<std::string, std::less<>> decoding;  // under way on a worker or a caller
    std::map<std::string, std::shared_ptr<Picture>, std::less<>> ready;  // null: it did not decode
    int generation = 0;                           // a new root makes jobs under way forget theirs
  };

  std::filesystem::path FileFor(std::string_view path, const char* extension) const;
  // Who decodes a picture that is not cached: a picture decoded ahead is handed over; a thread
  // already decoding it is waited for (then look in the cache again); else the caller is the one,
  // and calls FinishDecoding(path) when done.
  struct Claim {
    std::shared_ptr<Picture> decoded;
    bool ours = false;
    int generation = 0;
  };
  Claim ClaimDecoding(std::string_view path);
  void FinishDecoding(std::string_view path);
  int CurrentGeneration() const;
  void ForgetDecodedAhead();

  mutable std::mutex mutex_;
  std::filesystem::path root_;
  std::map<std::string, CachedPicture, std::less<>> pictures_;
  std::map<std::string, std::string, std::less<>> texts_;
  std::shared_ptr<Ahead> ahead_ = std::make_shared<Ahead>();
};

}  // namespace glimmer
