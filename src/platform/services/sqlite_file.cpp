/*
 * Opens a SQLite database through a caller's prepare step and, if opening or preparing fails,
 * renames the file and tries once more on a fresh one. UseWal and Intact are building blocks for
 * such a step, and both report failure by returning false. The handle returned by OpenOrReplace
 * belongs to the caller, who must close it.
 */
#include "platform/services/sqlite_file.h"

#include <sqlite3.h>

#include <chrono>

#include "platform/core/log.h"

namespace glimmer::sqlite_file {

namespace {
sqlite3* TryOpen(const std::filesystem::path& path, const std::function<bool(sqlite3*, std::string*)>& prepare,
                 std::string* reason) {
  sqlite3* db = nullptr;
  // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use one
  // handle at the same time.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    *reason = db ? sqlite3_errmsg(db) : "cannot open";
    // A failed open usually still yields a handle that must be closed; closing null does nothing.
    // The message is copied first because it belongs to the handle.
    sqlite3_close(db);
    return nullptr;
  }
  // Waits up to two seconds for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db, 2000);
  if (!prepare(db, reason)) {
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}
}  // namespace

sqlite3* OpenOrReplace(const std::filesystem::path& path, const char* what,
                       const std::function<bool(sqlite3*, std::string*)>& prepare) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::string reason;
  if (sqlite3* db = TryOpen(path, prepare, &reason)) return db;
  const auto stamp =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string aside = path.string() + ".damaged-" + std::to_string(stamp);
  std::filesystem::rename(path, aside, ec);
  // The log and shared-memory files belong to the old database and must not be paired with the new
  // one.
  std::filesystem::remove(path.string() + "-wal", ec);
  std::filesystem::remove(path.string() + "-shm", ec);
  Log::Warning("the ", what, " could not be read (", reason, "); moved to ", aside);
  if (sqlite3* db = TryOpen(path, prepare, &reason)) return db;
  Log::Error("no ", what, " can be kept: ", reason);
  return nullptr;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool UseWal(sqlite3* db, const char* schema, std::string* reason) {
  // Reads the message before rolling back, as the rollback would replace it. Autocommit is off
  // only while a transaction is open.
  auto failed = [&] {
    *reason = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    return false;
  };
  bool fresh = false;
  {
    Statement pages(db, "PRAGMA page_count");
    if (!pages || sqlite3_step(pages.get()) != SQLITE_ROW) return failed();
    fresh = sqlite3_column_int64(pages.get(), 0) == 0;
  }
  // The sync level first: switching to WAL is the first write.
  if (!Exec(db, fresh ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL") ||
      !Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "BEGIN IMMEDIATE") || !Exec(db, schema) ||
      !Exec(db, "COMMIT") || (fresh && !Exec(db, "PRAGMA synchronous=NORMAL"))) {
    return failed();
  }
  return true;
}

bool Intact(sqlite3* db) {
  Statement check(db, "PRAGMA quick_check");
  // The first row is either "ok" or the first problem found.
  if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return false;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  return text && std::string(text) == "ok";
}

// A failed prepare leaves the statement null, which the bool operator and Done report as false.
Statement::Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
Statement::~Statement() { sqlite3_finalize(statement_); }
bool Statement::Done() { return statement_ && sqlite3_step(statement_) == SQLITE_DONE; }

}  // namespace glimmer::sqlite_file
