#pragma once

#include <memory>

#include "platform/core/component.h"

namespace glimmer {

class Material;

// Dresses a guide character for the active package when its object is shown: the clothes
// picture "Sprites/CharacterClothes/" + package name + "Girl" becomes its material's picture.
class CharacterChlotes : public Component {
 public:
  std::shared_ptr<Material> material;

  // The clothes picture's resource path for a package number; numbers other than 1 to 3 count as 0.
  static std::string ClothesPath(int package);

 protected:
  void OnEnable() override;
};

}  // namespace glimmer
