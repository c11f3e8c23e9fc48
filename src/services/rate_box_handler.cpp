/*
 * Hides the award popup whenever its object is enabled, using the global game controller if none
 * was assigned.
 */
#include "services/rate_box_handler.h"

#include "game/game_manager.h"
#include "platform/core/scene_object.h"

namespace glimmer {

void RateBoxHandler::OnEnable() {
  GameManager* game = gManager ? gManager : GameManager::instance;
  if (game && game->achiAward) game->achiAward->SetActive(false);
}

}  // namespace glimmer
