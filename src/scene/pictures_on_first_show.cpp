#include "scene/pictures_on_first_show.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "platform/assets/packaged_resources.h"
#include "platform/core/scene_object.h"
#include "platform/core/worker_pool.h"
#include "platform/graphics/picture.h"
#include "platform/ui/cover_parent.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace glimmer {

namespace {

// What the worker pool has decoded ahead, by picture path, until a panel takes it. Jobs keep it
// alive by their own reference, so a job that ends after the game does touches nothing else.
struct DecodedAhead {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Picture>, std::less<>> pictures;
  std::set<std::string, std::less<>> asked;
  // Asked for, and no waiting panel wants them any more (shown meanwhile, or gone): a job that
  // finishes one of these lets its picture go instead of keeping it for the run.
  std::set<std::string, std::less<>> unwanted;
};

std::shared_ptr<DecodedAhead>& Ahead() {
  static auto ahead = std::make_shared<DecodedAhead>();
  return ahead;
}

// The loaders alive and not yet shown (main thread only).
std::vector<PicturesOnFirstShow*>& Waiting() {
  static std::vector<PicturesOnFirstShow*> waiting;
  return waiting;
}

bool StillWaitedFor(const std::string& path) {
  return std::any_of(Waiting().begin(), Waiting().end(), [&path](const PicturesOnFirstShow* loader) {
    return loader->Waits(path);
  });
}

// The picture decoded ahead for `path`, if any; either way, unless another panel still waits for
// it, nothing more is kept for it (main thread).
std::shared_ptr<Picture> TakeDecodedAhead(const std::string& path) {
  const bool wanted = StillWaitedFor(path);
  DecodedAhead& ahead = *Ahead();
  std::lock_guard lock(ahead.mutex);
  std::shared_ptr<Picture> picture;
  if (const auto found = ahead.pictures.find(path); found != ahead.pictures.end()) {
    picture = std::move(found->second);
    ahead.pictures.erase(found);
  }
  // Still to come from a worker, for nobody.
  if (!picture && !wanted && ahead.asked.contains(path)) ahead.unwanted.insert(path);
  return picture;
}

}  // namespace

PicturesOnFirstShow::PicturesOnFirstShow() { Waiting().push_back(this); }

PicturesOnFirstShow::~PicturesOnFirstShow() {
  std::erase(Waiting(), this);
  // Never shown: what was decoded ahead for it alone goes with it.
  for (const Entry& entry : entries_) TakeDecodedAhead(entry.path);
}

bool PicturesOnFirstShow::Waits(std::string_view path) const {
  return !shown_ && std::any_of(entries_.begin(), entries_.end(), [path](const Entry& entry) { return entry.path == path; });
}

PicturesOnFirstShow* PicturesOnFirstShow::Of(SceneObject& object) {
  for (SceneObject* at = &object; at; at = at->Parent()) {
    if (auto* loader = at->GetComponent<PicturesOnFirstShow>(); loader && !loader->shown_) return loader;
  }
  return nullptr;
}

void PicturesOnFirstShow::Add(Image& image, std::string path) {
  if (!path.empty()) entries_.push_back({&image, std::move(path)});
}

void PicturesOnFirstShow::DecodeAhead() {
  PackagedResources& resources = PackagedResources::Instance();
  const std::shared_ptr<DecodedAhead> ahead = Ahead();
  for (const PicturesOnFirstShow* loader : Waiting()) {
    for (const Entry& entry : loader->entries_) {
      {
        std::lock_guard lock(ahead->mutex);
        if (!ahead->asked.insert(entry.path).second) continue;
      }
      const std::filesystem::path file = resources.PictureFile(entry.path);
      if (file.empty()) continue;
      WorkerPool::Shared().Submit([ahead, file, path = entry.path] {
        {
          std::lock_guard lock(ahead->mutex);
          if (ahead->unwanted.erase(path) > 0) return;  // shown or gone before its turn came
        }
        std::optional<Picture> decoded = Picture::LoadPngFile(file);
        if (!decoded) return;  // the panel's own load says what is wrong
        auto picture = std::make_shared<Picture>(std::move(*decoded));
        std::lock_guard lock(ahead->mutex);
        // Its panel was shown (and loaded the picture itself) or is gone: not kept.
        if (ahead->unwanted.erase(path) == 0) ahead->pictures.emplace(path, std::move(picture));
      });
    }
  }
}

void PicturesOnFirstShow::OnCreate() {
  shown_ = true;
  std::erase(Waiting(), this);
  // Taken off the waiting list first, so that what this panel alone waited for is not kept.
  PackagedResources& resources = PackagedResources::Instance();
  for (const Entry& entry : entries_) {
    Image& image = *entry.image;
    if (image.sprite) continue;  // given a picture of its own meanwhile
    std::shared_ptr<Picture> picture = TakeDecodedAhead(entry.path);
    picture = picture ? resources.Adopt(entry.path, std::move(picture)) : resources.LoadPicture(entry.path);
    image.sprite = Sprite::FromPicture(std::move(picture));
    // A backdrop is sized by its picture's shape.
    if (CoverParent* cover = image.Object().GetComponent<CoverParent>()) cover->Fit();
    image.SetAllDirty();
  }
  entries_.clear();
  entries_.shrink_to_fit();
}

}  // namespace glimmer
