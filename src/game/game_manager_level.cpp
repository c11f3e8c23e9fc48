// Level description: splitting, a level's five lines, found masks; the main-menu start picture.
#include <bit>

#include "game/game_manager.h"
#include "game/level_description.h"
#include "packages/package_manager.h"
#include "packages/package_names.h"
#include "platform/assets/packaged_resources.h"
#include "platform/core/log.h"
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

bool GameManager::LoadDoublePicture(int level, Picture& target) {
  const std::string name = PackageNames::LevelPictureName(level);
  if (PackageManager::ACTIVE_PACKAGE == 0) {
    std::shared_ptr<Picture> source = PackagedResources::Instance().LoadPicture(name);
    if (!source || source->Width() < 496 || source->Height() < 912) {
      Log::Warning("level picture ", name, " is missing or too small");
      return false;
    }
    target.CopyBlockFrom(*source, 16, 112, 480, 800, 0, 0);
    PackagedResources::Instance().Release(name);
    target.Apply();
    return true;
  }
  if (!pManager || !pManager->myPictureBundle) return false;
  pManager->LoadAsset(name, target);
  return true;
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
