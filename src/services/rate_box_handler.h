#pragma once

#include "platform/core/component.h"

namespace glimmer {

class GameManager;

// Keeps the award popup from showing over the rate prompt.
class RateBoxHandler : public Component {
 public:
  GameManager* gManager = nullptr;

 protected:
  void OnEnable() override;
};

}  // namespace glimmer
