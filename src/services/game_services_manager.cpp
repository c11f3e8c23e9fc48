#include "services/game_services_manager.h"

#include <string>

#include "platform/services/game_services_client.h"

namespace glimmer {

void GameServicesManager::PostProgress(double progress, int tier) {
  if (tier < 1 || tier > 10) return;
  if (GameServicesClient* client = GameServicesClient::Installed()) {
    client->ReportProgress("award" + std::to_string(tier), progress);
  }
}

}  // namespace glimmer
