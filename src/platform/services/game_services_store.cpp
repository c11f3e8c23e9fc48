/*
 * Keeps the player's sign-in state, scores and achievement progress in an SQLite file. Open must
 * succeed first; it prepares the schema, checks the file and returns a store that owns the
 * connection until its destructor closes it. The other methods prepare a statement on that shared
 * connection, bind their values and step it. Failed writes return false, while a read whose
 * statement cannot be prepared looks like signed out or an empty list.
 */
#include "platform/services/game_services_store.h"

#include <sqlite3.h>

#include <chrono>
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/services/sqlite_file.h"

namespace glimmer {

using sqlite_file::Statement;

namespace {
long long NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::unique_ptr<GameServicesStore> GameServicesStore::Open(const std::filesystem::path& directory) {
  std::unique_ptr<GameServicesStore> store(new GameServicesStore(directory / kFileName));
  store->db_ = sqlite_file::OpenOrReplace(store->path_, "game-services store",
                                          [&store](sqlite3* db, std::string* reason) {
                                            // Prepare works on db_, so the handle must be set
                                            // before OpenOrReplace has returned it. The outer
                                            // assignment then stores the final result, and a null
                                            // there keeps the destructor from closing a handle.
                                            store->db_ = db;
                                            return store->Prepare(reason);
                                          });
  if (!store->db_) return nullptr;
  return store;
}

GameServicesStore::~GameServicesStore() {
  if (db_) sqlite3_close(db_);
}

bool GameServicesStore::Prepare(std::string* reason) {
  // CHECK (id = 1) limits the player table to a single row, which SetSignedIn replaces. The schema
  // runs each time the store is prepared, so IF NOT EXISTS is needed to keep existing tables.
  const char* schema =
      "CREATE TABLE IF NOT EXISTS player (id INTEGER PRIMARY KEY CHECK (id = 1), signed_in INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS scores (leaderboard TEXT NOT NULL, score INTEGER NOT NULL, time_ms INTEGER NOT "
      "NULL);"
      "CREATE TABLE IF NOT EXISTS achievements (id TEXT PRIMARY KEY, percent REAL NOT NULL, time_ms INTEGER NOT "
      "NULL);";
  if (!sqlite_file::UseWal(db_, schema, reason)) return false;
  if (!sqlite_file::Intact(db_)) {
    *reason = "integrity check failed";
    return false;
  }
  return true;
}

bool GameServicesStore::SignedIn() {
  Statement read(db_, "SELECT signed_in FROM player WHERE id = 1");
  // A missing row, as in a new store, reads as signed out.
  return read && sqlite3_step(read.get()) == SQLITE_ROW && sqlite3_column_int(read.get(), 0) == 1;
}

bool GameServicesStore::SetSignedIn(bool signedIn) {
  Statement write(db_, "INSERT OR REPLACE INTO player (id, signed_in) VALUES (1, ?)");
  if (!write) return false;
  sqlite3_bind_int(write.get(), 1, signedIn ? 1 : 0);
  return write.Done();
}

bool GameServicesStore::AddScore(const std::string& leaderboardId, long long score) {
  if (leaderboardId.empty()) return false;
  // IMMEDIATE takes the write lock at the start, so a busy database fails here and not halfway
  // through. Insert and trim then take effect together or not at all.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  bool ok = false;
  {
    Statement insert(db_, "INSERT INTO scores (leaderboard, score, time_ms) VALUES (?, ?, ?)");
    // Keeps the best kMaxScores rows of this leaderboard and leaves the others alone. Of equal
    // scores the older ranks higher: with room for three and 50, 40, 40 stored, a later 40 is the
    // row deleted.
    Statement trim(db_,
                   "DELETE FROM scores WHERE leaderboard = ?1 AND rowid NOT IN (SELECT rowid FROM scores WHERE "
                   "leaderboard = ?1 ORDER BY score DESC, time_ms ASC LIMIT ?2)");
    if (insert && trim) {
      sqlite3_bind_text(insert.get(), 1, leaderboardId.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(insert.get(), 2, score);
      sqlite3_bind_int64(insert.get(), 3, NowMilliseconds());
      sqlite3_bind_text(trim.get(), 1, leaderboardId.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(trim.get(), 2, kMaxScores);
      ok = insert.Done() && trim.Done();
    }
  }
  // The block above has ended, so both statements are gone before the transaction is closed. A
  // failed COMMIT falls through to the rollback.
  if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

std::vector<GameServicesStore::Score> GameServicesStore::BestScores(const std::string& leaderboardId, int count) {
  std::vector<Score> scores;
  // Uses the same order as the trim in AddScore, so the rows shown first are also the last to be
  // deleted.
  Statement read(db_, "SELECT score, time_ms FROM scores WHERE leaderboard = ? ORDER BY score DESC, time_ms ASC LIMIT ?");
  if (!read) return scores;
  sqlite3_bind_text(read.get(), 1, leaderboardId.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(read.get(), 2, count);
  while (sqlite3_step(read.get()) == SQLITE_ROW) {
    scores.push_back({sqlite3_column_int64(read.get(), 0), sqlite3_column_int64(read.get(), 1)});
  }
  return scores;
}

bool GameServicesStore::ReportProgress(const std::string& achievementId, double percent) {
  // NaN must be stopped here because clamp would let it through; infinities are refused as well
  // instead of being clamped to 0 or 100.
  if (achievementId.empty() || !std::isfinite(percent)) return false;
  // Progress cannot go down. With 40 stored, a report of 25 changes neither value nor time, while
  // 60 replaces both. SQLite evaluates both expressions against the old row, so the CASE still
  // compares with 40.
  Statement write(db_,
                  "INSERT INTO achievements (id, percent, time_ms) VALUES (?1, ?2, ?3) ON CONFLICT(id) DO UPDATE SET "
                  "percent = MAX(percent, excluded.percent), time_ms = CASE WHEN excluded.percent > percent THEN "
                  "excluded.time_ms ELSE time_ms END");
  if (!write) return false;
  sqlite3_bind_text(write.get(), 1, achievementId.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_double(write.get(), 2, std::clamp(percent, 0.0, 100.0));
  sqlite3_bind_int64(write.get(), 3, NowMilliseconds());
  return write.Done();
}

std::vector<GameServicesStore::Achievement> GameServicesStore::Achievements() {
  std::vector<Achievement> achievements;
  Statement read(db_, "SELECT id, percent FROM achievements ORDER BY id");
  if (!read) return achievements;
  while (sqlite3_step(read.get()) == SQLITE_ROW) {
    const double percent = sqlite3_column_double(read.get(), 1);
    // Completion is not stored but derived from the percentage. The clamp in ReportProgress makes
    // 100 the highest value written, so a report of 150 also counts as completed.
    achievements.push_back({reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0)), percent,
                            percent >= 100.0});
  }
  return achievements;
}

}  // namespace glimmer
