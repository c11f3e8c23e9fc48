#pragma once

#include <array>
#include <memory>

#include "platform/core/component.h"

namespace glimmer {

class GameManager;
class Image;
struct Sprite;

// The stars on the completion papyrus: as many full stars as the player kept in the level, the
// rest empty, set each time the panel opens.
class CompletionStars : public Component {
 public:
  GameManager* gManager = nullptr;
  std::array<Image*, 3> stars{};
  std::shared_ptr<Sprite> fullStar;
  std::shared_ptr<Sprite> emptyStar;

 protected:
  void OnEnable() override;
};

}  // namespace glimmer
