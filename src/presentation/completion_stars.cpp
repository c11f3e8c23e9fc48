/*
 * Compares each star's index with the kept count: 2 kept gives full, full, empty, and without a
 * game manager all three are full.
 */
#include "presentation/completion_stars.h"

#include "game/game_manager.h"
#include "platform/ui/image.h"

namespace glimmer {

void CompletionStars::OnEnable() {
  const int kept = gManager ? gManager->StarsKept() : 3;
  for (int k = 0; k < static_cast<int>(stars.size()); ++k) {
    if (stars[k]) stars[k]->sprite = k < kept ? fullStar : emptyStar;
  }
}

}  // namespace glimmer
