/*
 * Keeps event bodies in an SQLite table ordered by id, next to a key-value table with the install
 * id and the number of dropped events. Open() runs Prepare() on the new connection, which sets up
 * the schema and loads or makes the install id before the queue is given out. A caller then adds
 * with Append(), reads with Oldest() and, once the rows are dealt with, passes the last id to
 * RemoveThrough(). Reading removes nothing, so rows that were not removed are read again.
 */
#include "platform/services/analytics_queue.h"

#include <sqlite3.h>

#include <chrono>
#include <random>

#include "platform/core/log.h"
#include "platform/services/sqlite_file.h"

namespace glimmer {

using sqlite_file::Statement;

namespace {
// Each character comes from the low four bits of one draw: 11 gives 'b'.
std::string RandomId() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += kHex[random() & 15];
  return id;
}

}  // namespace

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::Open(const std::filesystem::path& directory, std::size_t capacity) {
  // A capacity of 0 is raised to 1, so the newest event survives the trimming in Append().
  std::unique_ptr<AnalyticsQueue> queue(new AnalyticsQueue(directory / kFileName, capacity == 0 ? 1 : capacity));
  queue->db_ = sqlite_file::OpenOrReplace(queue->path_, "analytics queue",
                                          [&queue](sqlite3* db, std::string* reason) {
                                            // Prepare() works through db_, so it is set before the
                                            // call; the result of OpenOrReplace() then settles
                                            // which connection the queue owns, if any.
                                            queue->db_ = db;
                                            return queue->Prepare(reason);
                                          });
  if (!queue->db_) return nullptr;
  return queue;
}

AnalyticsQueue::~AnalyticsQueue() {
  if (db_) sqlite3_close(db_);
}

bool AnalyticsQueue::Exec(const char* sql) { return sqlite_file::Exec(db_, sql); }

bool AnalyticsQueue::Prepare(std::string* reason) {
  // A killed process loses nothing committed in WAL mode, whatever the sync level; NORMAL keeps
  // the writes cheap.
  const char* schema =
      "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);";
  if (!sqlite_file::UseWal(db_, schema, reason)) return false;
  if (!sqlite_file::Intact(db_)) {
    *reason = "integrity check failed";
    return false;
  }
  Statement read(db_, "SELECT value FROM meta WHERE key = 'install'");
  if (read && sqlite3_step(read.get()) == SQLITE_ROW) {
    installId_ = reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0));
    return true;
  }
  installId_ = RandomId();
  Statement write(db_, "INSERT OR REPLACE INTO meta (key, value) VALUES ('install', ?)");
  if (!write) {
    *reason = sqlite3_errmsg(db_);
    return false;
  }
  sqlite3_bind_text(write.get(), 1, installId_.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(write.get()) != SQLITE_DONE) {
    *reason = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

bool AnalyticsQueue::Append(const std::vector<std::string>& bodies) {
  if (bodies.empty()) return true;
  // IMMEDIATE takes the write lock here rather than at the first insert, so a locked database
  // fails before there is anything to roll back.
  if (!Exec("BEGIN IMMEDIATE")) return false;
  bool ok = true;
  {
    Statement insert(db_, "INSERT INTO events (body) VALUES (?)");
    ok = static_cast<bool>(insert);
    for (std::size_t i = 0; ok && i < bodies.size(); ++i) {
      // SQLITE_STATIC lets SQLite read the string's own memory, which `bodies` keeps alive through
      // the step; without the reset the next bind would fail.
      sqlite3_bind_text(insert.get(), 1, bodies[i].data(), static_cast<int>(bodies[i].size()), SQLITE_STATIC);
      ok = sqlite3_step(insert.get()) == SQLITE_DONE;
      sqlite3_reset(insert.get());
    }
  }
  if (ok) {
    // Over the bound: the oldest go, and are counted.
    Statement excess(db_, "SELECT COUNT(*) FROM events");
    std::int64_t over = 0;
    if (excess && sqlite3_step(excess.get()) == SQLITE_ROW) {
      // With 10003 rows and a capacity of 10000, `over` is 3 and the three lowest ids go. If the
      // count fails it stays 0 and the new events are still committed.
      over = sqlite3_column_int64(excess.get(), 0) - static_cast<std::int64_t>(capacity_);
    }
    if (over > 0) {
      Statement drop(db_, "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?)");
      // The first drop inserts its number and later ones add to it: a stored 5 and 3 more give 8.
      // Sharing the transaction keeps the tally in step with the deletions.
      Statement count(db_,
                      "INSERT INTO meta (key, value) VALUES ('dropped', ?) ON CONFLICT(key) DO UPDATE SET "
                      "value = CAST(value AS INTEGER) + CAST(excluded.value AS INTEGER)");
      ok = drop && count;
      if (ok) {
        sqlite3_bind_int64(drop.get(), 1, over);
        sqlite3_bind_int64(count.get(), 1, over);
        ok = sqlite3_step(drop.get()) == SQLITE_DONE && sqlite3_step(count.get()) == SQLITE_DONE;
      }
    }
  }
  if (ok && Exec("COMMIT")) return true;
  // The message is read before ROLLBACK, which would replace it.
  Log::Warning("analytics events could not be queued: ", sqlite3_errmsg(db_));
  Exec("ROLLBACK");
  return false;
}

std::vector<AnalyticsQueue::Event> AnalyticsQueue::Oldest(std::size_t count) {
  std::vector<Event> events;
  Statement select(db_, "SELECT id, body FROM events ORDER BY id LIMIT ?");
  if (!select) return events;
  sqlite3_bind_int64(select.get(), 1, static_cast<sqlite3_int64>(count));
  while (sqlite3_step(select.get()) == SQLITE_ROW) {
    // SQLite's text pointer lasts only until the next step, so the body is copied into the event.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
    events.push_back({sqlite3_column_int64(select.get(), 0), text ? text : ""});
  }
  return events;
}

bool AnalyticsQueue::RemoveThrough(std::int64_t id) {
  Statement remove(db_, "DELETE FROM events WHERE id <= ?");
  if (!remove) return false;
  sqlite3_bind_int64(remove.get(), 1, id);
  // True also when no row matched.
  return sqlite3_step(remove.get()) == SQLITE_DONE;
}

std::size_t AnalyticsQueue::Count() {
  Statement count(db_, "SELECT COUNT(*) FROM events");
  if (!count || sqlite3_step(count.get()) != SQLITE_ROW) return 0;
  return static_cast<std::size_t>(sqlite3_column_int64(count.get(), 0));
}

std::int64_t AnalyticsQueue::Dropped() {
  Statement read(db_, "SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'dropped'");
  if (!read || sqlite3_step(read.get()) != SQLITE_ROW) return 0;
  return sqlite3_column_int64(read.get(), 0);
}

}  // namespace glimmer
