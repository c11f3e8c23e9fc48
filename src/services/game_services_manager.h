#pragma once

#include "platform/core/component.h"

namespace glimmer {

// Leaderboard and achievements reporting through the game-services client.
class GameServicesManager : public Component {
 public:
  // Reports progress of the achievement of an award tier; fire and forget.
  void PostProgress(double progress, int tier);
};

}  // namespace glimmer
