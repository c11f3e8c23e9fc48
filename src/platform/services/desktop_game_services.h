#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/game_services_client.h"

namespace glimmer {

class GameServicesStore;

// The desktop's game services: a local player whose sign-in is asked once on the game's own
// sign-in screen (and can be declined), a local leaderboard and achievements kept in the
// player's data, and the leaderboard and achievement screens drawn by the game.
class DesktopGameServices : public GameServicesClient {
 public:
  // `achievementIds` in award order, for the achievement screen's rows.
  DesktopGameServices(const std::filesystem::path& directory, std::vector<std::string> achievementIds);
  ~DesktopGameServices() override;

  bool IsSignedIn() const override { return signedIn_; }
  void Authenticate(Done done, bool interactive = true) override;
  void ReportScore(long score, const std::string& leaderboardId, Done done = {}) override;
  void ReportProgress(const std::string& achievementId, double percent, Done done = {}) override;
  void LoadAchievements(std::function<void(std::vector<Achievement>)> done) override;
  void ShowLeaderboardUI(const std::string& leaderboardId) override;
  void ShowAchievementsUI() override;

  GameServicesStore* Store() const { return store_.get(); }

 private:
  void Finish(Done done, bool success);

  std::unique_ptr<GameServicesStore> store_;
  std::vector<std::string> achievementIds_;
  bool signedIn_ = false;
};

}  // namespace glimmer
