#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace glimmer {

// The player's preferences: integers and strings under string keys, kept in SQLite (WAL journal)
// in one table.
//
// Every value is held in memory from the moment the store opens; reads never touch the database
// and see writes at once. Writing a key's current value again changes nothing. Writes stay
// pending until Save(), which makes all of them durable in a single transaction, so a crash
// leaves either everything from a Save or nothing of it. Closing the store without Save() drops
// what is pending.
//
// Between BeginFrame() and EndFrame() a Save() only asks for one: the writes of the whole frame
// are committed together by EndFrame(), so a frame with several saves pays for one commit.
//
// A commit survives the program being killed as soon as it returns (the write-ahead log is in the
// operating system's hands); it reaches the disk itself at the next checkpoint, or at once with
// Durability::SyncEveryCommit.
//
// A store file that is damaged (SQLite reports it corrupt or not a database, the integrity check
// fails, or it holds another schema) is moved aside under a timestamped name, never deleted; the
// rows that can still be read from it are carried into the fresh store. Any other failure to open
// (a full disk, a read-only file system, ...) keeps the file untouched: the values are read from it
// if they can be, the game plays on in memory, Save() reports failure, and the next start tries
// again. A store written by a newer version of the game is read and never written.
class PreferenceStore {
 public:
  static constexpr const char* kFileName = "preferences.sqlite3";

  enum class Durability {
    // A commit is safe from a killed program at once, from a power cut after the next checkpoint.
    SurviveProgramCrash,
    // Every commit waits for the disk (an fsync per commit).
    SyncEveryCommit,
  };

  // Creates the directory if needed and opens <directory>/preferences.sqlite3. Never null.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& directory,
                                               Durability durability = Durability::SurviveProgramCrash);
  // A store that lives only as long as the process (the default instance, tests).
  static std::unique_ptr<PreferenceStore> OpenInMemory();

  // The process-wide store: the installed one, or an in-memory store until one is installed.
  static PreferenceStore& Instance();
  // Replaces the process-wide store (nullptr goes back to a fresh in-memory one).
  static void Install(std::unique_ptr<PreferenceStore> store);

  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;
  ~PreferenceStore();

  // A key holds an int or a string; reading it as the other kind gives the fallback.
  int GetInt(std::string_view key, int fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Makes everything written since the last successful Save durable, in one transaction; inside a
  // frame (see BeginFrame) it is done by EndFrame instead and this returns true.
  // On failure logs, keeps the pending writes for the next Save and returns false.
  bool Save();

  // Saves asked for until EndFrame() are gathered into one commit at EndFrame().
  void BeginFrame();
  // Commits the frame's writes if a Save was asked for during it; false if that commit failed.
  bool EndFrame();

  // How long a Save waits for a lock held by another connection before it fails.
  void SetBusyTimeout(std::chrono::milliseconds timeout);

  bool HasPendingChanges() const { return delete_all_pending_ || !pending_.empty(); }
  std::size_t KeyCount() const { return values_.size(); }
  // Empty for an in-memory store.
  const std::filesystem::path& FilePath() const { return path_; }
  // Whether writes can reach a database at all.
  bool HasDatabase() const { return db_ != nullptr; }
  // The file was written by a newer version of the game: it was read and is never written.
  bool IsReadOnly() const { return read_only_; }
  // Where a damaged store file found at open was moved to, if it was.
  const std::optional<std::filesystem::path>& MovedAsideTo() const { return moved_aside_to_; }

 private:
  using Value = std::variant<int, std::string>;
  enum class OpenOutcome { Opened, Damaged, Unavailable, Newer };

  PreferenceStore(std::filesystem::path path, Durability durability);

  void OpenFile();
  OpenOutcome TryOpen(const std::string& target, std::string* reason);
  OpenOutcome InspectSchema(bool* needs_table, std::string* reason);
  OpenOutcome LoadValues(std::string* reason);
  std::map<std::string, Value, std::less<>> SalvageRows();
  void ReadWithoutWriting();
  bool PrepareStatements(std::string* reason);
  bool MoveAside(const std::string& reason);
  void CloseDatabase();
  bool Execute(const char* sql);
  bool WritePending();
  bool Commit();
  void SetValue(std::string_view key, Value value);

  std::filesystem::path path_;
  Durability durability_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_one_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  // nullopt marks a deletion.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool delete_all_pending_ = false;
  bool in_frame_ = false;
  bool save_asked_in_frame_ = false;
  bool read_only_ = false;
  // A store that cannot save says so once, not at every save of the run.
  bool told_cannot_save_ = false;
  std::optional<std::filesystem::path> moved_aside_to_;
};

}  // namespace glimmer
