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
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('/', start);
    const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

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
  {
    std::lock_guard lock(mutex_);
    auto found = pictures_.find(path);
    if (found != pictures_.end()) {
      if (!found->second.held) found->second.held = found->second.alive.lock();
      if (found->second.held) return found->second.held;
    }
  }
  // A picture that did not decode ahead is decoded again below, which says what is wrong with it.
  if (std::optional<std::shared_ptr<Picture>> ahead = TakeDecodedAhead(path); ahead && *ahead) {
    return Adopt(path, std::move(*ahead));
  }
  std::lock_guard lock(mutex_);
  const std::filesystem::path file = FileFor(path, ".png");
  std::string error;
  std::optional<Picture> decoded = Picture::LoadPngFile(file, &error);
  if (!decoded) {
    Log::Warning("PackagedResources: no picture \"", path, "\": ", error);
    return nullptr;
  }
  auto picture = std::make_shared<Picture>(std::move(*decoded));
  pictures_.insert_or_assign(std::string(path), CachedPicture{picture, picture});
  return picture;
}

void PackagedResources::DecodeAhead(const std::vector<std::string>& paths) {
  const std::shared_ptr<Ahead> ahead = ahead_;
  for (const std::string& path : paths) {
    if (!IsValidPath(path)) continue;
    std::filesystem::path file;
    {
      std::lock_guard lock(mutex_);
      if (auto found = pictures_.find(path); found != pictures_.end() && !found->second.alive.expired()) continue;
      file = FileFor(path, ".png");
    }
    int generation;
    {
      std::lock_guard lock(ahead->mutex);
      if (ahead->queued.contains(path) || ahead->decoding.contains(path) || ahead->ready.contains(path)) continue;
      ahead->queued.insert(path);
      generation = ahead->generation;
    }
    WorkerPool::Shared().Submit([ahead, path, file = std::move(file), generation] {
      {
        std::lock_guard lock(ahead->mutex);
        if (generation != ahead->generation || ahead->queued.erase(path) == 0) return;  // taken over
        ahead->decoding.insert(path);
      }
      std::optional<Picture> decoded = Picture::LoadPngFile(file);
      std::shared_ptr<Picture> picture = decoded ? std::make_shared<Picture>(std::move(*decoded)) : nullptr;
      {
        std::lock_guard lock(ahead->mutex);
        ahead->decoding.erase(path);
        if (generation == ahead->generation) ahead->ready.insert_or_assign(path, std::move(picture));
      }
      ahead->decoded.notify_all();
    });
  }
}

std::optional<std::shared_ptr<Picture>> PackagedResources::TakeDecodedAhead(std::string_view path) {
  Ahead& ahead = *ahead_;
  std::unique_lock lock(ahead.mutex);
  if (auto queued = ahead.queued.find(path); queued != ahead.queued.end()) {
    ahead.queued.erase(queued);  // quicker to decode it here than to wait for a worker to start it
    return std::nullopt;
  }
  ahead.decoded.wait(lock, [&] { return !ahead.decoding.contains(path); });
  auto ready = ahead.ready.find(path);
  if (ready == ahead.ready.end()) return std::nullopt;
  std::shared_ptr<Picture> picture = std::move(ready->second);
  ahead.ready.erase(ready);
  return picture;
}

void PackagedResources::ForgetDecodedAhead() {
  std::lock_guard lock(ahead_->mutex);
  ++ahead_->generation;
  ahead_->queued.clear();
  ahead_->ready.clear();
}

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
    if (cached.held && cached.held.use_count() == 1) {
      cached.held.reset();
      ++dropped;
    }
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
