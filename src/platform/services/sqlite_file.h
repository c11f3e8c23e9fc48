#pragma once

#include <filesystem>
#include <functional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace glimmer {

// What the services' own SQLite files share: opening one, moving a damaged one aside (kept for a
// look, never deleted) and starting afresh, and statements that finalize themselves.
namespace sqlite_file {

// Opens `path` and runs `prepare` on it; if that fails the file is moved aside and a fresh one
// prepared. Null (and the reason logged) when neither works. `what` names the file in the log.
sqlite3* OpenOrReplace(const std::filesystem::path& path, const char* what,
                       const std::function<bool(sqlite3*, std::string*)>& prepare);
bool Exec(sqlite3* db, const char* sql);
// Puts the file in WAL mode at synchronous=NORMAL and runs `schema` (CREATE ... IF NOT EXISTS)
// in one transaction. A file with no pages yet holds nothing to lose, so its creation waits for no
// disk sync: a killed program loses nothing the system holds, and a power cut can at worst leave
// an empty or unreadable file, which the next open starts afresh. False with SQLite's reason.
bool UseWal(sqlite3* db, const char* schema, std::string* reason);
// "ok" from SQLite's quick check.
bool Intact(sqlite3* db);

class Statement {
 public:
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return statement_; }
  explicit operator bool() const { return statement_ != nullptr; }
  // One step that must finish the statement.
  bool Done();

 private:
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace sqlite_file
}  // namespace glimmer
