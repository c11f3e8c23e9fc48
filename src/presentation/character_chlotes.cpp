/*
 * Picks a clothes picture by the active package and puts it into the material each time the
 * component is enabled.
 */
#include "presentation/character_chlotes.h"

#include <string>

#include "packages/package_manager.h"
#include "platform/assets/packaged_resources.h"
#include "platform/ui/material.h"

namespace glimmer {

std::string CharacterChlotes::ClothesPath(int package) {
  if (package < 1 || package > 3) package = 0;
  return "Sprites/CharacterClothes/" + PackageManager::packages[package] + "Girl";
}

void CharacterChlotes::OnEnable() {
  if (!material) return;
  // When no picture is loaded, the material keeps the one it had.
  if (auto clothes = PackagedResources::Instance().LoadPicture(ClothesPath(PackageManager::ACTIVE_PACKAGE))) {
    material->mainTexture = std::move(clothes);
  }
}

}  // namespace glimmer
