/*
 * Connects the game-services calls to a local store and to the screen of the current scene.
 * Reports and queries reach the store while the player is signed in, and outcomes go back through
 * posted callbacks rather than direct ones. The signed-in flag is read from the store at
 * construction and later set by an accepted sign-in. The store can be null when it did not open
 * and the screen can be absent, so both are tested before use.
 */
#include "platform/services/desktop_game_services.h"

#include "platform/core/log.h"
#include "platform/services/game_services_screen.h"
#include "platform/services/game_services_store.h"
#include "platform/services/service_notifications.h"

namespace glimmer {

namespace {
constexpr int kLeaderboardRows = 10;
}  // namespace

DesktopGameServices::DesktopGameServices(const std::filesystem::path& directory,
                                         std::vector<std::string> achievementIds)
    : store_(GameServicesStore::Open(directory)), achievementIds_(std::move(achievementIds)) {
  signedIn_ = store_ && store_->SignedIn();
}

// Defined here because the header only forward-declares GameServicesStore, and unique_ptr needs
// the complete type to delete it.
DesktopGameServices::~DesktopGameServices() = default;

void DesktopGameServices::Finish(Done done, bool success) {
  if (done) ServiceNotifications::Post([done = std::move(done), success] { done(success); });
}

void DesktopGameServices::Authenticate(Done done, bool interactive) {
  if (signedIn_) {
    Finish(std::move(done), true);
    return;
  }
  GameServicesScreen* screen = GameServicesScreen::Current();
  // Only the player's own press of a services button asks; the game's own sign-ins are silent.
  if (!interactive || !store_ || !screen) {
    Finish(std::move(done), false);
    return;
  }
  // The answer can come long after this call returns, so done moves into the lambda, which is
  // mutable so it can move done on again.
  screen->AskSignIn([this, done = std::move(done)](bool accepted) mutable {
    // The flag follows the store: if the write fails, signedIn_ stays false and done hears false
    // although the player accepted.
    if (accepted && store_->SetSignedIn(true)) signedIn_ = true;
    Finish(std::move(done), signedIn_);
  });
}

void DesktopGameServices::ReportScore(long score, const std::string& leaderboardId, Done done) {
  const bool ok = signedIn_ && store_ && store_->AddScore(leaderboardId, score);
  Finish(std::move(done), ok);
}

void DesktopGameServices::ReportProgress(const std::string& achievementId, double percent, Done done) {
  const bool ok = signedIn_ && store_ && store_->ReportProgress(achievementId, percent);
  Finish(std::move(done), ok);
}

void DesktopGameServices::LoadAchievements(std::function<void(std::vector<Achievement>)> done) {
  // Stays empty when signed out, so the callback still runs, with an empty list.
  std::vector<Achievement> achievements;
  if (signedIn_ && store_) {
    for (const auto& stored : store_->Achievements()) {
      achievements.push_back({stored.id, stored.percent, stored.completed});
    }
  }
  if (done) ServiceNotifications::Post([done = std::move(done), achievements] { done(achievements); });
}

void DesktopGameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
  GameServicesScreen* screen = GameServicesScreen::Current();
  if (!signedIn_ || !store_ || !screen) return;
  screen->ShowLeaderboard(store_->BestScores(leaderboardId, kLeaderboardRows));
}

void DesktopGameServices::ShowAchievementsUI() {
  GameServicesScreen* screen = GameServicesScreen::Current();
  if (!signedIn_ || !store_ || !screen) return;
  screen->ShowAchievements(achievementIds_, store_->Achievements());
}

}  // namespace glimmer
