#pragma once

#include <memory>
#include <string>

namespace glimmer {

// The game-services client: sign-in, leaderboard and achievements. Results are not examined.
class GameServicesClient {
 public:
  virtual ~GameServicesClient() = default;
  virtual bool IsSignedIn() const = 0;
  virtual void SignIn() = 0;
  virtual void ReportScore(long score, const std::string& leaderboardId) = 0;
  virtual void ReportProgress(const std::string& achievementId, double progress) = 0;

  // The client the platform provides, or none.
  static GameServicesClient* Installed() { return installed_.get(); }
  static void Install(std::unique_ptr<GameServicesClient> client) { installed_ = std::move(client); }

 private:
  static inline std::unique_ptr<GameServicesClient> installed_;
};

}  // namespace glimmer
