#include "platform/store/preference_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <system_error>

#include "platform/core/log.h"

namespace glimmer {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " string_value TEXT,"
    " CHECK ((int_value IS NULL) <> (string_value IS NULL))"
    ") WITHOUT ROWID";

// The schema this code writes (PRAGMA user_version). A store with a higher number, or with
// columns this code does not know, comes from a newer version of the game.
constexpr int kSchemaVersion = 1;

// Waiting this long for a lock held by another connection beats giving up at once.
constexpr int kBusyTimeoutMs = 2000;

// More copies of a damaged store than anyone keeps; the loop that names them must end.
constexpr int kMaxMovedAsideNames = 1000;

std::unique_ptr<PreferenceStore>& InstalledStore() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

// Only these errors say the file's contents are damaged. Everything else (a full disk, no inodes
// left, a read-only file system, a folder where the write-ahead log belongs, a lock held by
// another program) says nothing about the file, which must then be kept as it is.
bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool PathExists(const std::filesystem::path& path) {
  std::error_code code;
  return std::filesystem::symlink_status(path, code).type() != std::filesystem::file_type::not_found &&
         !code;
}

// Runs one statement to completion, ignoring result rows. Returns the SQLite result code.
int StepToEnd(sqlite3_stmt* statement) {
  int code;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

struct Statement {
  sqlite3_stmt* handle = nullptr;
  Statement(sqlite3* db, const char* sql, int* code) { *code = sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
  ~Statement() { sqlite3_finalize(handle); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
};

// Reads every row of `rows` (key, int_value, string_value) into `values`; rows of a kind this
// code does not know are counted in `dropped` (the first one's key in `first_dropped`).
// Returns the code that ended the scan.
template <typename Values>
int ReadRows(sqlite3_stmt* rows, Values& values, int& dropped, std::string& first_dropped) {
  int code;
  while ((code = sqlite3_step(rows)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
    const int int_type = sqlite3_column_type(rows, 1);
    const int string_type = sqlite3_column_type(rows, 2);
    if (key && int_type == SQLITE_INTEGER) {
      const sqlite3_int64 value = sqlite3_column_int64(rows, 1);
      values.insert_or_assign(key, static_cast<int>(std::clamp<sqlite3_int64>(value, INT_MIN, INT_MAX)));
    } else if (key && int_type == SQLITE_NULL && string_type == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
      values.insert_or_assign(
          key, std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(rows, 2))));
    } else {
      if (dropped++ == 0) first_dropped = key ? key : "(no key)";
    }
  }
  return code;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path path, Durability durability)
    : path_(std::move(path)), durability_(durability) {}

PreferenceStore::~PreferenceStore() {
  if (HasPendingChanges() && db_) {
    Log::Debug("PreferenceStore: closing with unsaved changes; they are dropped");
  }
  CloseDatabase();
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& directory, Durability durability) {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(directory / kFileName, durability));
  std::error_code code;
  std::filesystem::create_directories(directory, code);
  if (code) {
    Log::Error("PreferenceStore: cannot create ", directory.string(), ": ", code.message(),
               "; preferences will not be kept");
    return store;
  }
  store->OpenFile();
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore({}, Durability::SurviveProgramCrash));
  std::string reason;
  if (store->TryOpen(":memory:", &reason) != OpenOutcome::Opened) {
    Log::Error("PreferenceStore: cannot open an in-memory database: ", reason);
    store->CloseDatabase();
  }
  return store;
}

PreferenceStore& PreferenceStore::Instance() {
  std::unique_ptr<PreferenceStore>& store = InstalledStore();
  if (!store) store = OpenInMemory();
  return *store;
}

void PreferenceStore::Install(std::unique_ptr<PreferenceStore> store) {
  InstalledStore() = std::move(store);
}

void PreferenceStore::OpenFile() {
  std::string reason;
  OpenOutcome outcome;
  std::error_code code;
  const auto status = std::filesystem::status(path_, code);  // a link to a file is fine
  if (!code && status.type() != std::filesystem::file_type::not_found &&
      status.type() != std::filesystem::file_type::regular) {
    reason = "not a regular file";
    outcome = OpenOutcome::Damaged;
  } else {
    outcome = TryOpen(path_.string(), &reason);
  }

  if (outcome == OpenOutcome::Newer) {
    // Read what it holds (TryOpen did), never write: saving would fail or undo the newer version.
    CloseDatabase();
    read_only_ = true;
    told_cannot_save_ = true;  // the line below says it; saves then fail without a word each
    Log::Warning("PreferenceStore: ", path_.string(), " was written by a newer version of the game (", reason,
                 "); playing from its ", values_.size(), " preferences without saving, the file stays as it is");
    return;
  }

  if (outcome == OpenOutcome::Damaged) {
    std::map<std::string, Value, std::less<>> salvaged = SalvageRows();
    CloseDatabase();
    values_.clear();
    if (MoveAside(reason)) {
      outcome = TryOpen(path_.string(), &reason);
      if (outcome == OpenOutcome::Opened && !salvaged.empty()) {
        for (auto& [key, value] : salvaged) SetValue(key, std::move(value));
        const bool kept = Save();
        Log::Warning("PreferenceStore: carried ", salvaged.size(), " readable preferences over from the damaged store",
                     kept ? "" : ", but cannot save them yet");
      }
    } else {
      outcome = OpenOutcome::Unavailable;
    }
  }
  if (outcome != OpenOutcome::Opened) {
    CloseDatabase();
    values_.clear();
    if (!moved_aside_to_) ReadWithoutWriting();
    told_cannot_save_ = true;  // the line below says it; saves then fail without a word each
    Log::Error("PreferenceStore: cannot open ", path_.string(), " for saving (", reason, "); the file is kept and ",
               "tried again at the next start, this run plays on from ", values_.size(),
               " preferences without saving");
  }
}

PreferenceStore::OpenOutcome PreferenceStore::TryOpen(const std::string& target, std::string* reason) {
  const bool in_memory = target == ":memory:";
  const bool existed = !in_memory && PathExists(target);
  // A failure on a file we just created says nothing about damage: there was nothing to damage.
  auto classify = [&](int code) {
    *reason = sqlite3_errstr(code);
    if (db_ && sqlite3_errmsg(db_)) *reason = sqlite3_errmsg(db_);
    return (existed && IsDamage(code)) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
  };

  int code = sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) return classify(code);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file has passed the checks nothing may write to it: closing would otherwise
  // checkpoint its write-ahead log into it and delete the log, so a damaged store could not be
  // moved aside as it was found.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  {
    // The full check, not quick_check: a key out of order in the B-tree passes quick_check, and
    // every later write of that key would then go to a second row that the next start never reads.
    Statement check(db_, "PRAGMA integrity_check(20)", &code);
    if (code != SQLITE_OK) return classify(code);
    while ((code = sqlite3_step(check.handle)) == SQLITE_ROW) {
      const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check.handle, 0));
      if (!line || std::string_view(line) != "ok") {
        *reason = std::string("integrity_check: ") + (line ? line : "no answer");
        return existed ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
      }
    }
    if (code != SQLITE_DONE) return classify(code);
  }
  bool needs_table = false;
  const OpenOutcome schema = InspectSchema(&needs_table, reason);
  if (schema == OpenOutcome::Newer) {
    if (OpenOutcome loaded = LoadValues(reason); loaded != OpenOutcome::Opened) return loaded;
    return OpenOutcome::Newer;
  }
  if (schema != OpenOutcome::Opened) return schema;

  const char* synchronous =
      durability_ == Durability::SyncEveryCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
  // A new store holds nothing to lose: unless every commit must reach the disk, it is made
  // without waiting for the disk (a killed program loses nothing the system already holds; a
  // power cut can only leave an empty or unreadable new file, which the next start replaces).
  // The sync level comes before the journal mode, which is the first write, and the table and
  // its version go in one commit.
  const bool create_unsynced = needs_table && durability_ == Durability::SurviveProgramCrash;
  if (!Execute(create_unsynced ? "PRAGMA synchronous=OFF" : synchronous)) return classify(sqlite3_errcode(db_));
  {
    Statement journal(db_, "PRAGMA journal_mode=WAL", &code);
    if (code != SQLITE_OK) return classify(code);
    code = sqlite3_step(journal.handle);
    if (code != SQLITE_ROW) return classify(code);
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.handle, 0));
    if (!in_memory && (!mode || std::string_view(mode) != "wal")) {
      Log::Warning("PreferenceStore: ", target, " stays in journal mode ", mode ? mode : "?");
    }
  }
  if (needs_table) {
    const std::string version = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
    if (!Execute("BEGIN IMMEDIATE")) return classify(sqlite3_errcode(db_));
    if (!Execute(kCreateTable) || !Execute(version.c_str()) || !Execute("COMMIT")) {
      const std::string failure = sqlite3_errmsg(db_);
      const int failed = sqlite3_errcode(db_);
      if (!sqlite3_get_autocommit(db_)) Execute("ROLLBACK");
      *reason = failure;
      return (existed && IsDamage(failed)) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
    }
    if (create_unsynced && !Execute(synchronous)) return classify(sqlite3_errcode(db_));
  }
  if (OpenOutcome outcome = LoadValues(reason); outcome != OpenOutcome::Opened) return outcome;
  if (!PrepareStatements(reason)) return OpenOutcome::Unavailable;
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return OpenOutcome::Opened;
}

PreferenceStore::OpenOutcome PreferenceStore::InspectSchema(bool* needs_table, std::string* reason) {
  auto failed = [&](int code) {
    *reason = sqlite3_errmsg(db_);
    return IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
  };
  int code;
  Statement columns(db_, "SELECT name, pk FROM pragma_table_info('preferences')", &code);
  if (code != SQLITE_OK) return failed(code);
  int found = 0, others = 0;
  bool key_is_primary = false;
  while ((code = sqlite3_step(columns.handle)) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.handle, 0));
    const std::string_view column = name ? name : "";
    if (column == "key") key_is_primary = sqlite3_column_int(columns.handle, 1) == 1;
    if (column == "key" || column == "int_value" || column == "string_value") {
      ++found;
    } else {
      ++others;
    }
  }
  if (code != SQLITE_DONE) return failed(code);
  if (found == 3 && key_is_primary) {
    Statement version(db_, "PRAGMA user_version", &code);
    if (code != SQLITE_OK) return failed(code);
    if ((code = sqlite3_step(version.handle)) != SQLITE_ROW) return failed(code);
    const int stored_version = sqlite3_column_int(version.handle, 0);
    if (stored_version > kSchemaVersion) {
      *reason = "schema version " + std::to_string(stored_version);
      return OpenOutcome::Newer;
    }
    if (others > 0) {
      *reason = std::to_string(others) + " more column" + (others == 1 ? "" : "s") + " than this version knows";
      return OpenOutcome::Newer;
    }
    return OpenOutcome::Opened;
  }
  if (found > 0) {
    *reason = "wrong schema: table preferences lacks the expected columns";
    return OpenOutcome::Damaged;
  }

  // No preferences table: a new database, unless it holds something else entirely.
  Statement tables(db_, "SELECT count(*) FROM sqlite_master", &code);
  if (code != SQLITE_OK) return failed(code);
  if ((code = sqlite3_step(tables.handle)) != SQLITE_ROW) return failed(code);
  if (sqlite3_column_int(tables.handle, 0) > 0) {
    *reason = "wrong schema: a database without a preferences table";
    return OpenOutcome::Damaged;
  }
  *needs_table = true;
  return OpenOutcome::Opened;
}

PreferenceStore::OpenOutcome PreferenceStore::LoadValues(std::string* reason) {
  int code;
  Statement rows(db_, "SELECT key, int_value, string_value FROM preferences", &code);
  if (code != SQLITE_OK) {
    *reason = sqlite3_errmsg(db_);
    return IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
  }
  int dropped = 0;
  std::string first_dropped;
  code = ReadRows(rows.handle, values_, dropped, first_dropped);
  if (code != SQLITE_DONE) {
    *reason = sqlite3_errmsg(db_);
    values_.clear();
    return IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
  }
  if (dropped > 0) {
    Log::Warning("PreferenceStore: ignored ", dropped, " stored row", dropped == 1 ? "" : "s",
                 " that hold neither an integer nor a text (first: \"", first_dropped, "\")");
  }
  return OpenOutcome::Opened;
}

std::map<std::string, PreferenceStore::Value, std::less<>> PreferenceStore::SalvageRows() {
  std::map<std::string, Value, std::less<>> salvaged;
  if (!db_) return salvaged;
  int code;
  Statement rows(db_, "SELECT key, int_value, string_value FROM preferences", &code);
  if (code != SQLITE_OK) return salvaged;
  int dropped = 0;
  std::string first_dropped;
  // Rows read before a scan stops at damage are still the player's.
  ReadRows(rows.handle, salvaged, dropped, first_dropped);
  return salvaged;
}

void PreferenceStore::ReadWithoutWriting() {
  if (!PathExists(path_)) return;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    db_ = db;
    std::string reason;
    if (LoadValues(&reason) != OpenOutcome::Opened) values_.clear();
  }
  if (db) sqlite3_close_v2(db);
  db_ = nullptr;
}

bool PreferenceStore::PrepareStatements(std::string* reason) {
  if (sqlite3_prepare_v3(db_,
                         "INSERT OR REPLACE INTO preferences (key, int_value, string_value) "
                         "VALUES (?1, ?2, ?3)",
                         -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_, "DELETE FROM preferences WHERE key = ?1", -1,
                         SQLITE_PREPARE_PERSISTENT, &delete_one_, nullptr) != SQLITE_OK) {
    *reason = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

bool PreferenceStore::MoveAside(const std::string& reason) {
  const std::string stamp = Timestamp();
  std::filesystem::path target = path_;
  target += ".corrupt-" + stamp;
  for (int attempt = 2; PathExists(target); ++attempt) {
    if (attempt > kMaxMovedAsideNames) {
      Log::Error("PreferenceStore: ", path_.string(), " is damaged (", reason, ") and no free name is left to move ",
                 "it aside");
      return false;
    }
    target = path_;
    target += ".corrupt-" + stamp + "-" + std::to_string(attempt);
  }
  std::error_code code;
  std::filesystem::rename(path_, target, code);
  if (code) {
    Log::Error("PreferenceStore: ", path_.string(), " is damaged (", reason,
               ") and cannot be moved aside: ", code.message());
    return false;
  }
  // The journal files belong to the damaged database; they follow it under SQLite's naming.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path companion = path_;
    companion += suffix;
    if (!PathExists(companion)) continue;
    std::filesystem::path companion_target = target;
    companion_target += suffix;
    std::filesystem::rename(companion, companion_target, code);
    if (code) {
      Log::Warning("PreferenceStore: cannot move ", companion.string(), " aside: ", code.message());
    }
  }
  moved_aside_to_ = target;
  Log::Warning("PreferenceStore: ", path_.string(), " is damaged (", reason, "); moved it to ",
               target.string());
  return true;
}

void PreferenceStore::CloseDatabase() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_one_);
  upsert_ = nullptr;
  delete_one_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool PreferenceStore::Execute(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void PreferenceStore::SetBusyTimeout(std::chrono::milliseconds timeout) {
  if (db_) sqlite3_busy_timeout(db_, static_cast<int>(timeout.count()));
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
  auto found = values_.find(key);
  if (found == values_.end()) return fallback;
  const int* value = std::get_if<int>(&found->second);
  return value ? *value : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  auto found = values_.find(key);
  if (found != values_.end()) {
    if (const std::string* value = std::get_if<std::string>(&found->second)) return *value;
  }
  return std::string(fallback);
}

void PreferenceStore::SetValue(std::string_view key, Value value) {
  auto found = values_.find(key);
  if (found == values_.end()) {
    found = values_.emplace(std::string(key), std::move(value)).first;
  } else if (found->second == value) {
    // Already held (and either saved or pending): a rewrite would cost a commit for nothing.
    return;
  } else {
    found->second = std::move(value);
  }
  pending_.insert_or_assign(found->first, found->second);
}

void PreferenceStore::SetInt(std::string_view key, int value) { SetValue(key, value); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  SetValue(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
  auto found = values_.find(key);
  if (found == values_.end()) return;  // absent in memory means absent or already deleted on disk
  values_.erase(found);
  pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  pending_.clear();
  delete_all_pending_ = true;
}

bool PreferenceStore::WritePending() {
  if (delete_all_pending_ && !Execute("DELETE FROM preferences")) return false;
  for (const auto& [key, value] : pending_) {
    sqlite3_stmt* statement = value ? upsert_ : delete_one_;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
      if (const int* number = std::get_if<int>(&*value)) {
        sqlite3_bind_int(statement, 2, *number);
      } else {
        const std::string& text = std::get<std::string>(*value);
        sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      }
    }
    const int code = StepToEnd(statement);
    sqlite3_reset(statement);
    if (code != SQLITE_OK) return false;
  }
  return true;
}

bool PreferenceStore::Save() {
  if (!HasPendingChanges()) return true;
  if (in_frame_) {
    save_asked_in_frame_ = true;
    return true;
  }
  return Commit();
}

bool PreferenceStore::Commit() {
  if (!HasPendingChanges()) return true;
  if (!db_) {
    if (!told_cannot_save_) {
      told_cannot_save_ = true;
      Log::Error("PreferenceStore: cannot save", path_.empty() ? std::string() : " to " + path_.string(),
                 read_only_ ? ": it belongs to a newer version of the game" : ": no database is open",
                 "; this run's changes are kept in memory only");
    }
    return false;
  }
  if (!Execute("BEGIN IMMEDIATE")) {
    Log::Error("PreferenceStore: cannot start saving: ", sqlite3_errmsg(db_));
    return false;
  }
  if (!WritePending() || !Execute("COMMIT")) {
    Log::Error("PreferenceStore: saving failed: ", sqlite3_errmsg(db_), "; will retry on the next save");
    if (!sqlite3_get_autocommit(db_)) Execute("ROLLBACK");
    return false;
  }
  pending_.clear();
  delete_all_pending_ = false;
  return true;
}

void PreferenceStore::BeginFrame() {
  in_frame_ = true;
  save_asked_in_frame_ = false;
}

bool PreferenceStore::EndFrame() {
  in_frame_ = false;
  if (!save_asked_in_frame_) return true;
  save_asked_in_frame_ = false;
  return Commit();
}

}  // namespace glimmer
