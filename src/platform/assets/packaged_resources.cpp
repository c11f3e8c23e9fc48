/*
 * Loads pictures and texts from files under a root directory and keeps them cached by path.
 * LoadPicture looks in the cache, then learns from ClaimDecoding whether the picture is ready,
 * under way elsewhere or its own to decode, and stores the result through Adopt. DecodeAhead feeds
 * the same bookkeeping from worker jobs. One mutex guards the root and both caches, another the
 * decoding state; code that needs both takes mutex_ first, and neither is held while a PNG is
 * decoded. A generation number, raised when the root changes, marks decodings begun for an earlier
 * root.
 */
#include "platform/assets/packaged_resources.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/worker_pool.h"

namespace glimmer {

namespace {

// Texts are small tables; anything larger is not one of ours.
constexpr std::uintmax_t kMaxTextBytes = 64u * 1024 * 1024;

// The error_code overload makes a missing or unreachable file come back as false instead of
// throwing.
bool IsRegularFile(const std::filesystem::path& file) {
  std::error_code code;
  return std::filesystem::is_regular_file(file, code);
}

}  // namespace

PackagedResources& PackagedResources::Instance() {
  static PackagedResources instance;
  return instance;
}

PackagedResources::PackagedResources() : root_(GLIMMER_DEFAULT_RESOURCE_DIR) {}

PackagedResources::PackagedResources(std::filesystem::path root) : root_(std::move(root)) {}

// Root and caches change under one lock, so a lookup sees either the old root with its cache or
// the new one with an empty cache. ForgetDecodedAhead takes the second mutex inside the first, the
// same order as in UnloadUnusedAssets; the reverse order elsewhere could deadlock.
void PackagedResources::SetRoot(std::filesystem::path root) {
  std::lock_guard lock(mutex_);
  root_ = std::move(root);
  pictures_.clear();
  texts_.clear();
  ForgetDecodedAhead();
}

std::filesystem::path PackagedResources::Root() const {
  std::lock_guard lock(mutex_);
  return root_;
}

bool PackagedResources::IsValidPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
    return false;
  }
  // Each part between slashes is checked: "a/b" passes, while "a//b" and "a/" both contain an
  // empty part and are refused. Only whole parts are compared, so "..a" is allowed.
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('/', start);
    const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

// Reads root_ without locking, so callers must hold mutex_, which is not recursive. The extension
// is appended rather than substituted: "ui/v1.2" with ".png" gives "ui/v1.2.png".
std::filesystem::path PackagedResources::FileFor(std::string_view path, const char* extension) const {
  std::filesystem::path file = root_ / std::filesystem::path(path);
  file += extension;
  return file;
}

std::shared_ptr<Picture> PackagedResources::LoadPicture(std::string_view path) {
  if (!IsValidPath(path)) {
    Log::Warning("PackagedResources: refused picture path \"", path, "\"");
    return nullptr;
  }
  while (true) {
    {
      std::lock_guard lock(mutex_);
      auto found = pictures_.find(path);
      if (found != pictures_.end()) {
        // After Release the cache may have only its weak reference. Locking it takes the hold back
        // while some caller keeps the picture alive, which avoids decoding a second copy.
        if (!found->second.held) found->second.held = found->second.alive.lock();
        if (found->second.held) return found->second.held;
      }
    }
    Claim claim = ClaimDecoding(path);
    if (claim.decoded) return Adopt(path, std::move(claim.decoded));
    if (!claim.ours) continue;  // another thread decoded it meanwhile: it is cached now, or failed
    // Decoded here, outside the cache's lock, so that other pictures load meanwhile.
    std::string error;
    std::optional<Picture> decoded = Picture::LoadPngFile(PictureFile(path), &error);
    std::shared_ptr<Picture> picture = decoded ? std::make_shared<Picture>(std::move(*decoded)) : nullptr;
    // If SetRoot ran since the claim, the generations differ and the picture goes to this caller
    // alone, without entering the new root's cache.
    if (picture && claim.generation == CurrentGeneration()) picture = Adopt(path, std::move(picture));
    // Comes after Adopt because the threads it wakes look in the cache again; woken earlier, they
    // could miss the picture and decode it once more. It is also needed after a failure, or they
    // would wait forever.
    FinishDecoding(path);
    if (!picture) Log::Warning("PackagedResources: no picture \"", path, "\": ", error);
    return picture;
  }
}

namespace {

struct AheadJob {
  std::string path;
  std::filesystem::path file;
};

}  // namespace

void PackagedResources::DecodeAhead(const std::vector<std::string>& paths, Pace pace) {
  const std::shared_ptr<Ahead> ahead = ahead_;
  auto jobs = std::make_shared<std::vector<AheadJob>>();
  int generation = 0;
  for (const std::string& path : paths) {
    if (!IsValidPath(path)) continue;
    std::filesystem::path file;
    {
      std::lock_guard lock(mutex_);
      if (auto found = pictures_.find(path); found != pictures_.end() && !found->second.alive.expired()) continue;
      file = FileFor(path, ".png");
    }
    std::lock_guard lock(ahead->mutex);
    // A path in one of these sets is already taken care of, which also skips repeats within
    // `paths`.
    if (ahead->queued.contains(path) || ahead->decoding.contains(path) || ahead->ready.contains(path)) continue;
    ahead->queued.insert(path);
    generation = ahead->generation;
    jobs->push_back({path, std::move(file)});
  }
  // One job decodes jobs[first] and, one at a time, hands the rest on to a job of its own.
  const auto run = [ahead, jobs, generation](std::size_t first, bool chained, auto& self) -> void {
    const AheadJob& job = (*jobs)[first];
    bool ours;
    {
      std::lock_guard lock(ahead->mutex);
      // The generation is tested before the erase, so a job from an earlier root cannot remove a
      // path queued again for the new one.
      ours = generation == ahead->generation && ahead->queued.erase(job.path) > 0;  // else taken over
      if (ours) ahead->decoding.insert(job.path);
    }
    if (ours) {
      std::optional<Picture> decoded = Picture::LoadPngFile(job.file);
      std::shared_ptr<Picture> picture = decoded ? std::make_shared<Picture>(std::move(*decoded)) : nullptr;
      {
        std::lock_guard lock(ahead->mutex);
        // Erased even when the generation is stale, since a thread in ClaimDecoding may be waiting
        // for exactly this; only the result is then thrown away.
        ahead->decoding.erase(job.path);
        if (generation == ahead->generation) ahead->ready.insert_or_assign(job.path, std::move(picture));
      }
      ahead->decoded.notify_all();
    }
    // The chain goes on even if this picture was taken over by a caller, or those after it would
    // stay queued with no job to decode them.
    if (chained && first + 1 < jobs->size()) {
      WorkerPool::Shared().Submit([first, self] { self(first + 1, true, self); });
    }
  };
  if (jobs->empty()) return;
  if (pace == Pace::OneAtATime) {
    WorkerPool::Shared().Submit([run] { run(0, true, run); });
    return;
  }
  for (std::size_t i = 0; i < jobs->size(); ++i) WorkerPool::Shared().Submit([i, run] { run(i, false, run); });
}

PackagedResources::Claim PackagedResources::ClaimDecoding(std::string_view path) {
  Ahead& ahead = *ahead_;
  std::unique_lock lock(ahead.mutex);
  if (auto ready = ahead.ready.find(path); ready != ahead.ready.end()) {
    std::shared_ptr<Picture> picture = std::move(ready->second);
    ahead.ready.erase(ready);
    // One that did not decode ahead is decoded again here, which says what is wrong with it.
    if (picture) return {std::move(picture), false, ahead.generation};
  } else if (ahead.decoding.contains(path)) {
    // The wait gives up the lock, so the worker or caller can record its end. The empty claim
    // sends LoadPicture round its loop, where it finds the picture cached, ready, or absent and
    // free to claim.
    ahead.decoded.wait(lock, [&] { return !ahead.decoding.contains(path); });
    return {nullptr, false, ahead.generation};
  } else if (auto queued = ahead.queued.find(path); queued != ahead.queued.end()) {
    ahead.queued.erase(queued);  // quicker to decode it here than to wait for a worker to start it
  }
  // Reached when the path was unknown, just taken off the queue, or failed when decoded ahead.
  // From here on other threads wait for this caller.
  ahead.decoding.insert(std::string(path));
  return {nullptr, true, ahead.generation};
}

void PackagedResources::FinishDecoding(std::string_view path) {
  {
    std::lock_guard lock(ahead_->mutex);
    if (auto found = ahead_->decoding.find(path); found != ahead_->decoding.end()) ahead_->decoding.erase(found);
  }
  ahead_->decoded.notify_all();
}

int PackagedResources::CurrentGeneration() const {
  std::lock_guard lock(ahead_->mutex);
  return ahead_->generation;
}

// Leaves `decoding` alone: that work is still running, and its entries must stay until it ends and
// wakes the waiting threads.
void PackagedResources::ForgetDecodedAhead() {
  std::lock_guard lock(ahead_->mutex);
  ++ahead_->generation;
  ahead_->queued.clear();
  ahead_->ready.clear();
}

// The first picture stored for a path wins, and a later one is dropped in favour of the cached
// object. A null picture or a refused path comes back without touching the cache.
std::shared_ptr<Picture> PackagedResources::Adopt(std::string_view path, std::shared_ptr<Picture> picture) {
  if (!picture || !IsValidPath(path)) return picture;
  std::lock_guard lock(mutex_);
  if (auto found = pictures_.find(path); found != pictures_.end()) {
    if (!found->second.held) found->second.held = found->second.alive.lock();
    if (found->second.held) return found->second.held;
  }
  pictures_.insert_or_assign(std::string(path), CachedPicture{picture, picture});
  return picture;
}

std::filesystem::path PackagedResources::PictureFile(std::string_view path) const {
  if (!IsValidPath(path)) return {};
  std::lock_guard lock(mutex_);
  return FileFor(path, ".png");
}

std::optional<std::string> PackagedResources::LoadText(std::string_view path) {
  if (!IsValidPath(path)) {
    Log::Warning("PackagedResources: refused text path \"", path, "\"");
    return std::nullopt;
  }
  // Held through the file read, so two threads asking for the same text read it once; picture
  // lookups wait meanwhile. Failures are not cached, and the next call tries the file again.
  std::lock_guard lock(mutex_);
  if (auto found = texts_.find(path); found != texts_.end()) return found->second;

  const std::filesystem::path file = FileFor(path, ".txt");
  std::error_code code;
  const std::uintmax_t size = std::filesystem::file_size(file, code);
  if (code || size > kMaxTextBytes) {
    Log::Warning("PackagedResources: no text \"", path, "\" at ", file.string(),
                 code ? ": " + code.message() : std::string(": too large"));
    return std::nullopt;
  }
  std::ifstream stream(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  // A length other than the one measured means the read fell short or the file changed in between,
  // so a partial text is not cached.
  if (stream.bad() || text.size() != size) {
    Log::Warning("PackagedResources: cannot read text \"", path, "\" at ", file.string());
    return std::nullopt;
  }
  texts_.insert_or_assign(std::string(path), text);
  return text;
}

bool PackagedResources::Exists(std::string_view path) const {
  if (!IsValidPath(path)) return false;
  std::lock_guard lock(mutex_);
  return IsRegularFile(FileFor(path, ".png")) || IsRegularFile(FileFor(path, ".txt"));
}

void PackagedResources::Release(std::string_view path) {
  std::lock_guard lock(mutex_);
  if (auto found = pictures_.find(path); found != pictures_.end()) {
    // If a caller still has the picture, the entry stays with its weak reference so that
    // LoadPicture can find it again.
    found->second.held.reset();
    if (found->second.alive.expired()) pictures_.erase(found);
  }
  if (auto found = texts_.find(path); found != texts_.end()) texts_.erase(found);
}

int PackagedResources::UnloadUnusedAssets() {
  std::lock_guard lock(mutex_);
  int dropped = 0;
  for (auto entry = pictures_.begin(); entry != pictures_.end();) {
    CachedPicture& cached = entry->second;
    // A count of one is the cache's own hold, as weak references do not count. Cached pictures are
    // handed out under mutex_, so no other thread can obtain one from the cache between this test
    // and the reset.
    if (cached.held && cached.held.use_count() == 1) {
      cached.held.reset();
      ++dropped;
    }
    // Also removes entries released earlier whose last caller has since gone; these are not
    // counted as dropped.
    entry = cached.alive.expired() ? pictures_.erase(entry) : std::next(entry);
  }
  // Texts are handed out as copies, so the cache is always their only holder.
  dropped += static_cast<int>(texts_.size());
  texts_.clear();
  {
    std::lock_guard ahead(ahead_->mutex);
    dropped += static_cast<int>(ahead_->ready.size());
    ahead_->ready.clear();
  }
  return dropped;
}

}  // namespace glimmer
