#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glimmer {

// The game-services client: sign-in of the local player, one leaderboard and the achievements,
// and the client's own leaderboard and achievement screens. Completion callbacks arrive on the
// main thread, never inside the call that caused them.
class GameServicesClient {
 public:
  struct Achievement {
    std::string id;
    double percent = 0;
    bool completed = false;
  };
  using Done = std::function<void(bool success)>;

  virtual ~GameServicesClient() = default;

  // Makes this client the platform's active social back end.
  virtual void Activate() {}
  virtual bool IsSignedIn() const = 0;
  // Authenticates the local player; `done` (may be empty) gets the outcome. An interactive
  // sign-in may ask the player; a silent one only succeeds where the player agreed before.
  virtual void Authenticate(Done done, bool interactive = true) = 0;
  // The sign-in the game starts by itself (at start-up, after the welcome message).
  void SignIn() { Authenticate({}, false); }
  virtual void ReportScore(long score, const std::string& leaderboardId, Done done = {}) = 0;
  virtual void ReportProgress(const std::string& achievementId, double percent, Done done = {}) = 0;
  virtual void LoadAchievements(std::function<void(std::vector<Achievement>)> done) = 0;
  virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
  virtual void ShowAchievementsUI() = 0;

  // The client the platform provides, or none.
  static GameServicesClient* Installed() { return installed_.get(); }
  static void Install(std::unique_ptr<GameServicesClient> client) { installed_ = std::move(client); }

 private:
  static inline std::unique_ptr<GameServicesClient> installed_;
};

}  // namespace glimmer
