#pragma once

#include <array>
#include <string>

#include "platform/core/component.h"

namespace glimmer {

class GameManager;
class GameServicesClient;

// Leaderboard and achievements: sign-in, the score and the award tier reported, the client's
// screens opened. No outcome of a report is examined.
class GameServicesManager : public Component {
 public:
  static constexpr int kAchievementCount = 10;

  GameManager* gManager = nullptr;
  // Settings of the build.
  std::string leaderboardId = "glimmerdown-solved-pictures";
  std::array<std::string, kAchievementCount> achievementIds{};

  GameServicesManager();

  // The posted score: solved levels x (coins + 10) x 50, in 32-bit signed arithmetic.
  static int Score(int totalSolvedImages, int coins);

  bool IsAuthenticated() const;
  void LogInPostScore();
  void PostScore(int score);
  void ShowSpecLeaderboard();
  void LogInAchievements();
  void PostProgress(double progress, int type);
  void ShowSpecAchievement();
  // The id of achievement `type` (1 to 10); empty for any other value.
  std::string AchievementId(int type) const;

 protected:
  void OnCreate() override;

 private:
  GameServicesClient* Client() const;
};

}  // namespace glimmer
