#include "platform/assets/picture_prefetch.h"

#include <algorithm>

#include "platform/assets/content_bundle.h"
#include "platform/core/worker_pool.h"

namespace glimmer {

PicturePrefetch::PicturePrefetch(WorkerPool& pool) : pool_(pool) {}

PicturePrefetch::~PicturePrefetch() { Clear(); }

void PicturePrefetch::Decode(Job& job, const Source& source) {
  std::string error;
  std::optional<Picture> decoded;
  if (source.bundle) {
    if (auto bytes = source.bundle->ReadPictureBytes(source.bundlePicture)) {
      decoded = Picture::DecodePng(*bytes, &error, source.largest);
    } else {
      error = "not in the bundle, or the bundle was closed";
    }
  } else {
    decoded = Picture::LoadPngFile(source.file, &error);
  }
  // A failed prefetch is not an error yet: the picture is decoded again when it is asked for,
  // and that decoding says what is wrong.
  if (decoded) job.picture = std::make_shared<Picture>(std::move(*decoded));
  job.done.store(true, std::memory_order_release);
  job.done.notify_all();
}

void PicturePrefetch::Prefetch(std::vector<Request> requests) {
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    const bool wanted = std::any_of(requests.begin(), requests.end(),
                                    [&](const Request& request) { return request.key == it->first; });
    if (wanted) {
      ++it;
    } else {
      Job& job = *it->second;
      job.cancelled.store(true, std::memory_order_relaxed);
      // A picture decoded for nothing is freed on a worker: giving its pages back to the system can
      // take the better part of a millisecond of the frame that changes level.
      if (job.done.load(std::memory_order_acquire) && job.picture) {
        pool_.Submit([picture = std::move(job.picture)]() mutable { picture.reset(); });
      }
      it = jobs_.erase(it);
    }
  }
  for (Request& request : requests) {
    if (const auto existing = jobs_.find(request.key); existing != jobs_.end()) {
      // Still waiting its turn behind other work, it goes ahead now that it is wanted at once.
      if (request.urgent && !existing->second->started.load(std::memory_order_relaxed)) {
        Start(existing->second, std::move(request.source), true);
      }
      continue;
    }
    auto job = std::make_shared<Job>();
    jobs_.emplace(request.key, job);
    Start(job, std::move(request.source), request.urgent);
  }
}

void PicturePrefetch::Start(const std::shared_ptr<Job>& job, Source source, bool urgent) {
  auto decode = [job, source = std::move(source)] {
    if (job->started.exchange(true, std::memory_order_acq_rel)) return;  // its other hand-over ran it
    if (job->cancelled.load(std::memory_order_relaxed)) {
      job->done.store(true, std::memory_order_release);
      job->done.notify_all();
      return;
    }
    Decode(*job, source);
  };
  if (urgent) {
    pool_.SubmitUrgent(std::move(decode));
  } else {
    pool_.Submit(std::move(decode));
  }
}

std::shared_ptr<Picture> PicturePrefetch::Take(const std::string& key) {
  const auto found = jobs_.find(key);
  if (found == jobs_.end()) return nullptr;
  std::shared_ptr<Job> job = std::move(found->second);
  jobs_.erase(found);
  if (!job->done.load(std::memory_order_acquire)) {
    job->cancelled.store(true, std::memory_order_relaxed);
    return nullptr;
  }
  return std::move(job->picture);
}

std::shared_ptr<Picture> PicturePrefetch::TakeWaiting(const std::string& key) {
  const auto found = jobs_.find(key);
  if (found != jobs_.end() && found->second->started.load(std::memory_order_acquire)) {
    found->second->done.wait(false, std::memory_order_acquire);
  }
  return Take(key);
}

void PicturePrefetch::Clear() {
  for (auto& [key, job] : jobs_) job->cancelled.store(true, std::memory_order_relaxed);
  jobs_.clear();
}

std::vector<std::string> PicturePrefetch::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, job] : jobs_) keys.push_back(key);
  return keys;
}

bool PicturePrefetch::Finished(const std::string& key) const {
  const auto found = jobs_.find(key);
  return found != jobs_.end() && found->second->done.load(std::memory_order_acquire);
}

bool PicturePrefetch::Begun(const std::string& key) const {
  const auto found = jobs_.find(key);
  return found != jobs_.end() && found->second->started.load(std::memory_order_acquire);
}

}  // namespace glimmer
