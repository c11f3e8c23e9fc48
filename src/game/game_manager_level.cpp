// Level description: splitting, a level's five lines, found masks; the main-menu start picture.
#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "game/game_manager.h"
#include "game/level_description.h"
#include "packages/package_manager.h"
#include "packages/package_names.h"
#include "platform/assets/packaged_resources.h"
#include "platform/assets/picture_prefetch.h"
#include "platform/core/log.h"
#include "platform/core/worker_pool.h"
#include "platform/store/preference_store.h"
#include "platform/ui/picture_element.h"

namespace glimmer {

void GameManager::LoadLevesData() { data = LevelDescription::SplitLines(coordinates); }

void GameManager::SetVersion(int level) {
  const std::string key = std::to_string(level);
  int slot = 0;
  // The piece after the last carriage return is never examined.
  for (std::size_t j = 0; j + 1 < data.size(); ++j) {
    const std::string& line = data[j];
    const std::size_t semicolon = line.find(';');
    const std::string_view first = std::string_view(line).substr(0, semicolon);
    if (first != key) continue;
    if (slot < static_cast<int>(imageStepsData.size())) {
      imageStepsData[slot] = line;
    } else {
      Log::Warning("level ", level, " has more than five difference lines; extra ones are ignored");
    }
    ++slot;
  }
  currentLevelSolvedCount =
      PreferenceStore::Instance().GetInt(PackageNames::FoundMaskKey(LevelSolvedCountForPackage, level - 1));
  stepFinished = FindStepsFinished(currentLevelSolvedCount);
}

int GameManager::FindStepsFinished(int solved) { return std::popcount(static_cast<unsigned>(solved) & 31u); }

namespace {

constexpr int kLevelPictureWidth = 496;
constexpr int kLevelPictureHeight = 912;

std::string PrefetchKey(int package, int level) { return std::to_string(package) + "/" + std::to_string(level); }

}  // namespace

void GameManager::PrefetchLevels(const std::vector<int>& levels, bool urgent) {
  if (LEVELS_COUNT < 1) return;
  if (!levelPictures_) levelPictures_ = std::make_unique<PicturePrefetch>(WorkerPool::Shared());
  const int package = PackageManager::ACTIVE_PACKAGE;
  std::vector<PicturePrefetch::Request> requests;
  for (int level : levels) {
    const std::string name = PackageNames::LevelPictureName(level);
    if (package == 0) {
      requests.push_back({PrefetchKey(package, level),
                          PicturePrefetch::Source::File(PackagedResources::Instance().Root() / (name + ".png")), urgent});
    } else if (pManager && pManager->myPictureBundle) {
      requests.push_back({PrefetchKey(package, level),
                          PicturePrefetch::Source::FromBundle(pManager->myPictureBundle, name,
                                                              PackageManager::kLargestLevelPicture),
                          urgent});
    }
  }
  levelPictures_->Prefetch(std::move(requests));
}

void GameManager::PrefetchNeighbourLevels() {
  if (LEVELS_COUNT < 1) return;
  std::vector<int> levels;
  for (int level : {currentLevel % LEVELS_COUNT + 1, (currentLevel + LEVELS_COUNT - 2) % LEVELS_COUNT + 1}) {
    if (level != currentLevel) levels.push_back(level);
  }
  PrefetchLevels(levels, false);
}

void GameManager::PrefetchLevelToLoad() {
  if (currentLevel >= 1 && currentLevel <= LEVELS_COUNT) PrefetchLevels({currentLevel}, true);
}

bool GameManager::LevelPictureDecodedAhead(int level) const {
  return levelPictures_ && levelPictures_->Finished(PrefetchKey(PackageManager::ACTIVE_PACKAGE, level));
}

void GameManager::PrefetchStartPicture() {
  // Read from the store: it may be asked for before OnCreate has read the active package.
  const PreferenceStore& store = PreferenceStore::Instance();
  if (store.GetInt("ACTIVE_PACKAGE") != 0) return;
  const int level = std::max(1, store.GetInt(PackageNames::CurrentLevelKey(PackageManager::packages[0])));
  if (!levelPictures_) levelPictures_ = std::make_unique<PicturePrefetch>(WorkerPool::Shared());
  levelPictures_->Prefetch({{PrefetchKey(0, level), PicturePrefetch::Source::File(PackagedResources::Instance().Root() /
                                                                                  (PackageNames::LevelPictureName(level) + ".png"))}});
}

std::vector<std::string> GameManager::LevelPicturesAhead() const {
  return levelPictures_ ? levelPictures_->Keys() : std::vector<std::string>{};
}

bool GameManager::LoadDoublePicture(int level, Picture& target) {
  const std::string name = PackageNames::LevelPictureName(level);
  // A picture decoded ahead (or being decoded: the rest of that is quicker than a decoding here)
  // only needs its block copied.
  if (levelPictures_) {
    std::shared_ptr<Picture> ready = levelPictures_->TakeWaiting(PrefetchKey(PackageManager::ACTIVE_PACKAGE, level));
    if (ready && ready->Width() >= kLevelPictureWidth && ready->Height() >= kLevelPictureHeight) {
      target.CopyBlockFrom(*ready, 16, 112, 480, 800, 0, 0);
      target.Apply();
      // Giving its pages back to the system can take the better part of a millisecond: a worker does it.
      WorkerPool::Shared().Submit([picture = std::move(ready)]() mutable { picture.reset(); });
      return true;
    }
  }
  if (PackageManager::ACTIVE_PACKAGE == 0) {
    std::shared_ptr<Picture> source = PackagedResources::Instance().LoadPicture(name);
    if (!source || source->Width() < kLevelPictureWidth || source->Height() < kLevelPictureHeight) {
      Log::Warning("level picture ", name, " is missing or too small");
      return false;
    }
    target.CopyBlockFrom(*source, 16, 112, 480, 800, 0, 0);
    PackagedResources::Instance().Release(name);
    target.Apply();
    return true;
  }
  if (!pManager || !pManager->myPictureBundle) return false;
  // A picture the bundle lacks stops the level set-up; the target keeps its old pixels.
  return pManager->LoadAsset(name, target);
}

void GameManager::SetStartImage(int level) {
  // 1.
  if (!startImageTexture) startImageTexture = std::make_shared<Picture>(480, 800, PixelFormat::RGB24);
  // 2. A fresh double picture, released again below.
  auto doublePicture = std::make_shared<Picture>(480, 800, PixelFormat::RGB24);
  if (!LoadDoublePicture(level, *doublePicture)) return;  // the start picture stays as it was
  // 3. Rows 0..374 from the top of the double picture go to rows 180..554 from the top of the
  // start picture.
  startImageTexture->CopyBlockFrom(*doublePicture, 0, BottomUpRow(800, 0, 375), 480, 375, 0,
                                   BottomUpRow(800, 180, 375));
  startImageTexture->Apply();
  // 4.
  if (startImage) {
    startImage->texture = startImageTexture;
    startImage->SetAllDirty();
  }
  doubleTextureOrg.reset();
  PackagedResources::Instance().UnloadUnusedAssets();
}

}  // namespace glimmer
