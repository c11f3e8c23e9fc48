#include "scene/book_art.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

#include "platform/assets/packaged_resources.h"
#include "platform/graphics/picture.h"
#include "platform/ui/material.h"

namespace glimmer {

namespace {

std::string BookPath(const std::string& name) { return "Sprites/Book/" + name; }

// An RGB copy the game may draw into without touching the shared clean picture.
std::shared_ptr<Picture> OwnCopy(const Picture& clean) {
  auto copy = std::make_shared<Picture>(clean.Width(), clean.Height(), PixelFormat::RGB24);
  copy->CopyBlockFrom(clean, 0, 0, clean.Width(), clean.Height(), 0, 0);
  copy->Apply();
  return copy;
}

// Most of opening the book is decoding its pictures: what the worker pool has not decoded ahead
// is decoded side by side, the calling thread taking its share.
std::map<std::string, std::shared_ptr<Picture>> DecodeAll(std::vector<std::string> paths) {
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  PackagedResources& resources = PackagedResources::Instance();
  std::vector<std::shared_ptr<Picture>> pictures(paths.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < paths.size(); i = next++) pictures[i] = resources.LoadPicture(paths[i]);
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min<std::size_t>({cores - 1, 3, paths.size() / 8});
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  std::map<std::string, std::shared_ptr<Picture>> byPath;
  for (std::size_t i = 0; i < paths.size(); ++i) byPath.emplace(paths[i], std::move(pictures[i]));
  return byPath;
}

}  // namespace

void BookArt::AddPicture(const std::string& name, std::function<void(PicturePtr)> assign) {
  pictures_.push_back({BookPath(name), std::move(assign)});
  if (loaded_) pictures_.back().assign(DecodeAll({pictures_.back().path}).begin()->second);
}

void BookArt::AddMaterial(std::shared_ptr<Material> material, const std::string& name) {
  if (!material) return;
  AddPicture(name, [material = std::move(material)](PicturePtr picture) { material->mainTexture = std::move(picture); });
}

void BookArt::AddDrawnPage(const std::string& name, std::function<void(PicturePtr, PicturePtr)> assign) {
  drawnPages_.push_back({BookPath(name), std::move(assign)});
}

void BookArt::AddKeptPage(PicturePtr page, const std::string& name) {
  if (page) keptPages_.push_back({BookPath(name), std::move(page)});
}

std::vector<std::string> BookArt::PathsToLoad() const {
  std::vector<std::string> paths;
  for (const Binding& binding : pictures_) paths.push_back(binding.path);
  for (const DrawnPage& drawn : drawnPages_) paths.push_back(drawn.path);
  for (const KeptPage& kept : keptPages_) {
    if (!kept.filled) paths.push_back(kept.path);
  }
  return paths;
}

void BookArt::DecodeAhead() {
  // Beside whatever else the pool is asked meanwhile (a level's pictures, scaled copies).
  if (!loaded_) PackagedResources::Instance().DecodeAhead(PathsToLoad(), PackagedResources::Pace::OneAtATime);
}

void BookArt::Load() {
  if (loaded_) return;
  loaded_ = true;
  const std::map<std::string, PicturePtr> decoded = DecodeAll(PathsToLoad());
  const auto picture = [&decoded](const std::string& path) {
    const auto found = decoded.find(path);
    return found == decoded.end() ? nullptr : found->second;
  };
  for (const Binding& binding : pictures_) binding.assign(picture(binding.path));
  for (const DrawnPage& drawn : drawnPages_) {
    PicturePtr clean = picture(drawn.path);
    // Without its picture the page is blank paper of the usual size, never a missing page.
    PicturePtr page = clean ? OwnCopy(*clean) : std::make_shared<Picture>(206, 256, PixelFormat::RGB24);
    drawn.assign(std::move(clean), std::move(page));
  }
  for (KeptPage& kept : keptPages_) {
    if (kept.filled) continue;
    kept.filled = true;
    const PicturePtr clean = picture(kept.path);
    if (!clean) continue;
    // Drawn over, not replaced: whatever holds the page (the camera's photo) keeps holding it.
    if (kept.page->Width() != clean->Width() || kept.page->Height() != clean->Height()) {
      kept.page->Resize(clean->Width(), clean->Height());
    }
    kept.page->CopyBlockFrom(*clean, 0, 0, clean->Width(), clean->Height(), 0, 0);
    kept.page->Apply();
    PackagedResources::Instance().Release(kept.path);
  }
}

void BookArt::Release() {
  if (!loaded_) return;
  loaded_ = false;
  // The resource cache lets go too, so the pictures go with the last hold on them.
  PackagedResources& resources = PackagedResources::Instance();
  for (const Binding& binding : pictures_) {
    binding.assign(nullptr);
    resources.Release(binding.path);
  }
  for (const DrawnPage& drawn : drawnPages_) {
    drawn.assign(nullptr, nullptr);
    resources.Release(drawn.path);
  }
}

}  // namespace glimmer
