#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/picture.h"

namespace glimmer {

class ContentBundle;
class WorkerPool;

// Pictures decoded ahead on the worker pool, so the main thread only takes what is ready. Each
// prefetch is named by a key of the caller's choosing; asking for a new set of keys drops every
// other one (a picture nobody will take is not kept). Used from the main thread only; the decoding
// itself shares nothing with it but the job's own state.
class PicturePrefetch {
 public:
  // Where a picture comes from: a PNG file, or a picture of an open bundle (kept alive by the job).
  struct Source {
    std::filesystem::path file;
    std::shared_ptr<const ContentBundle> bundle;
    std::string bundlePicture;
    // A bundle picture declaring more pixels than this is not decoded (see Picture::DecodePng).
    std::optional<Picture::SizeLimit> largest;

    static Source File(std::filesystem::path path) { return {std::move(path), nullptr, {}, std::nullopt}; }
    static Source FromBundle(std::shared_ptr<const ContentBundle> bundle, std::string picture,
                             std::optional<Picture::SizeLimit> largest = std::nullopt) {
      return {{}, std::move(bundle), std::move(picture), largest};
    }
  };
  struct Request {
    std::string key;
    Source source;
    // Decoded before the pool's other waiting jobs: the player is about to need it.
    bool urgent = false;
  };

  explicit PicturePrefetch(WorkerPool& pool);
  ~PicturePrefetch();
  PicturePrefetch(const PicturePrefetch&) = delete;
  PicturePrefetch& operator=(const PicturePrefetch&) = delete;

  // Starts the requests that are not under way already and forgets every key not among them.
  void Prefetch(std::vector<Request> requests);
  // The picture of `key` if its decoding has finished and succeeded; nullptr otherwise. Either way
  // the key is forgotten: a decoding still running is given up and the caller decodes itself.
  std::shared_ptr<Picture> Take(const std::string& key);
  // As Take, but a decoding a worker has already begun is waited for: the rest of it is quicker
  // than decoding again. One not begun yet is given up as by Take.
  std::shared_ptr<Picture> TakeWaiting(const std::string& key);
  // Forgets everything (running decodings finish on their own and are thrown away).
  void Clear();
  // Keys asked for and not yet taken or forgotten.
  std::vector<std::string> Keys() const;
  // True once the decoding of `key` has ended, well or not.
  bool Finished(const std::string& key) const;
  // True once a worker has begun decoding `key`.
  bool Begun(const std::string& key) const;

 private:
  struct Job {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> started{false};
    std::atomic<bool> done{false};  // notified when set
    std::shared_ptr<Picture> picture;  // written by the worker before `done`
  };
  static void Decode(Job& job, const Source& source);
  // Hands the job to the pool; a job handed over twice (asked for again as urgent) runs once.
  void Start(const std::shared_ptr<Job>& job, Source source, bool urgent);

  WorkerPool& pool_;
  std::map<std::string, std::shared_ptr<Job>> jobs_;
};

}  // namespace glimmer
