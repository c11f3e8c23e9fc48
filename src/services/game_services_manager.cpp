/*
 * Signs the player in and, from the sign-in callback, reports a result and opens the matching
 * screen of the game-services client. LogInPostScore and LogInAchievements follow the same path:
 * authenticate, recount the solved levels, report, show. The posting and showing methods check the
 * sign-in themselves, so calling them directly while signed out does nothing.
 */
#include "services/game_services_manager.h"

#include <cstdint>

#include "book/fill_book_page.h"
#include "game/game_manager.h"
#include "platform/services/game_services_client.h"

namespace glimmer {

GameServicesManager::GameServicesManager() {
  // Ids are numbered from 1 but stored from 0: "glimmerdown-award-1" sits at index 0.
  for (int k = 1; k <= kAchievementCount; ++k) achievementIds[k - 1] = "glimmerdown-award-" + std::to_string(k);
}

void GameServicesManager::OnCreate() {
  if (GameServicesClient* client = Client()) client->Activate();
  gManager = GameManager::instance;
  if (gManager) gManager->SetGameServices(this);
}

GameServicesClient* GameServicesManager::Client() const { return GameServicesClient::Installed(); }

// With 3 solved levels and 20 coins the score is 3 x 30 x 50 = 4500. With 1000000 levels and 100
// coins the product 5500000000 wraps to 1205032704; wrapped values above 2147483647 come out
// negative.
int GameServicesManager::Score(int totalSolvedImages, int coins) {
  // Wraps as the 32-bit arithmetic it is defined in, without the undefined overflow of int.
  const std::uint32_t score = static_cast<std::uint32_t>(totalSolvedImages) *
                              (static_cast<std::uint32_t>(coins) + 10u) * 50u;
  return static_cast<int>(score);
}

bool GameServicesManager::IsAuthenticated() const {
  const GameServicesClient* client = Client();
  return client && client->IsSignedIn();
}

void GameServicesManager::LogInPostScore() {
  GameServicesClient* client = Client();
  if (!client) return;
  // The callback uses this manager, which must therefore still exist when the sign-in ends. A
  // failed sign-in posts nothing and opens nothing.
  client->Authenticate([this](bool success) {
    if (!success || !gManager) return;
    // The recount has to come first, as the score is computed from totalSolvedImages.
    gManager->CalculateSolvedLevels();
    PostScore(Score(gManager->totalSolvedImages, gManager->coins));
    ShowSpecLeaderboard();
  });
}

void GameServicesManager::PostScore(int score) {
  // IsAuthenticated is true only with a client installed, so the pointer needs no check of its
  // own.
  if (IsAuthenticated()) Client()->ReportScore(score, leaderboardId);
}

void GameServicesManager::ShowSpecLeaderboard() {
  if (IsAuthenticated()) Client()->ShowLeaderboardUI(leaderboardId);
}

void GameServicesManager::LogInAchievements() {
  GameServicesClient* client = Client();
  if (!client) return;
  client->Authenticate([this](bool success) {
    if (!success || !gManager) return;
    gManager->CalculateSolvedLevels();
    // Progress is posted only when something is solved and an award tier is set; the achievements
    // screen opens either way.
    if (gManager->totalSolvedImages > 0 && FillBookPage::ACHI > 0) PostProgress(100, FillBookPage::ACHI);
    ShowSpecAchievement();
  });
}

std::string GameServicesManager::AchievementId(int type) const {
  if (type < 1 || type > kAchievementCount) return "";
  return achievementIds[type - 1];
}

void GameServicesManager::PostProgress(double progress, int type) {
  // Type 0 stands for no award and is dropped before the client is asked anything.
  if (type == 0 || !IsAuthenticated()) return;
  Client()->ReportProgress(AchievementId(type), progress);
}

void GameServicesManager::ShowSpecAchievement() {
  if (IsAuthenticated()) Client()->ShowAchievementsUI();
}

}  // namespace glimmer
