#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace glimmer {

// The desktop's game-services data in the player's data directory (SQLite, WAL journal): the
// local player's sign-in, the scores posted to each leaderboard and the achievements reported.
// Every change is one transaction, so a kill at any moment leaves the last one whole or absent.
// Bounded: each leaderboard keeps its best kMaxScores scores; achievements are ten rows.
class GameServicesStore {
 public:
  static constexpr const char* kFileName = "game_services.sqlite3";
  static constexpr int kMaxScores = 50;

  struct Score {
    long long score = 0;
    long long timeMs = 0;
  };
  struct Achievement {
    std::string id;
    double percent = 0;
    bool completed = false;
  };

  // Opens or creates the store; a damaged file is moved aside and the store starts empty.
  // Null only when no database can be opened at all.
  static std::unique_ptr<GameServicesStore> Open(const std::filesystem::path& directory);
  ~GameServicesStore();

  bool SignedIn();
  bool SetSignedIn(bool signedIn);
  bool AddScore(const std::string& leaderboardId, long long score);
  // Best first.
  std::vector<Score> BestScores(const std::string& leaderboardId, int count);
  // Raises an achievement's percent (never lowers it); 100 or more completes it.
  bool ReportProgress(const std::string& achievementId, double percent);
  std::vector<Achievement> Achievements();

 private:
  explicit GameServicesStore(std::filesystem::path path) : path_(std::move(path)) {}
  bool Prepare(std::string* reason);

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
};

}  // namespace glimmer
