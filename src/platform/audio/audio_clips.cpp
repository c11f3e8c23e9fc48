/*
 * Turns resource paths into shared clips through one process-wide cache guarded by a mutex. Load
 * looks in the cache first; on a miss it checks the path, decodes the file with the lock released,
 * then locks again to store the clip. Dropping a cache entry only drops the cache's reference, so
 * a clip still held elsewhere lives on.
 */
#include "platform/audio/audio_clips.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/log.h"

namespace glimmer {

namespace {

struct Registry {
  std::mutex mutex;
  std::filesystem::path root = GLIMMER_DEFAULT_RESOURCE_DIR;
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Resource paths come from data: relative, no empty, "." or ".." parts, no backslashes or NULs.
bool IsValidResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  // The bound is <= so that a trailing slash still yields one more, empty part: "a/" is refused.
  while (start <= path.size()) {
    // min turns npos into the path's end, so the last part is checked like the others.
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (part.find('\\') != std::string_view::npos || part.find('\0') != std::string_view::npos) return false;
    start = slash + 1;
  }
  return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClips::Load(std::string_view path) {
  Registry& registry = TheRegistry();
  std::filesystem::path root;
  {
    std::lock_guard lock(registry.mutex);
    if (auto found = registry.clips.find(path); found != registry.clips.end()) return found->second;
    // Copied so the file work below needs no lock and a slow decode does not block other callers.
    root = registry.root;
  }
  if (!IsValidResourcePath(path)) {
    Log::Warning("AudioClips: refused resource path \"", path, "\"");
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip;
  std::string error = "no .wav or .ogg file";
  for (const char* extension : {".wav", ".ogg"}) {
    std::filesystem::path file = root / std::filesystem::path(std::string(path) + extension);
    // With an error_code a file system error does not throw; it counts as no file.
    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code)) continue;
    clip = AudioClip::LoadFile(file, &error);
    // The first file that exists decides: a .wav that fails to decode does not fall back to the
    // .ogg.
    break;
  }
  if (!clip) {
    Log::Warning("AudioClips: cannot load \"", path, "\": ", error);
    return nullptr;
  }
  std::lock_guard lock(registry.mutex);
  // Another thread may have loaded it meanwhile; keep the first so the clip stays shared.
  auto [entry, inserted] = registry.clips.emplace(std::string(path), clip);
  return entry->second;
}

void AudioClips::SetResourceRoot(std::filesystem::path root) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.root = std::move(root);
  registry.clips.clear();
}

std::filesystem::path AudioClips::ResourceRoot() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.root;
}

int AudioClips::UnloadUnused() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  int dropped = 0;
  for (auto it = registry.clips.begin(); it != registry.clips.end();) {
    // A count of 1 is the map's own reference. Load copies entries out only under this lock, so
    // none can be handed out between the test and the erase.
    if (it->second.use_count() == 1) {
      it = registry.clips.erase(it);
      ++dropped;
    } else {
      ++it;
    }
  }
  return dropped;
}

int AudioClips::CachedCount() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return static_cast<int>(registry.clips.size());
}

}  // namespace glimmer
