#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace glimmer {

// The analytics events waiting to be sent, kept in SQLite (WAL journal) in the data directory so
// that a crash, a kill or a long time offline loses none that were written. Bounded: past
// `capacity` events the oldest are dropped (and counted). Ids grow and are never reused, so a
// collector can tell a batch sent again after a crash from a new one.
//
// Not thread-safe: one thread owns a queue.
class AnalyticsQueue {
 public:
  static constexpr const char* kFileName = "analytics.sqlite3";
  static constexpr std::size_t kDefaultCapacity = 10000;

  struct Event {
    std::int64_t id = 0;
    std::string body;
  };

  // Opens or creates <directory>/analytics.sqlite3. A damaged file is moved aside and the queue
  // starts empty. Null only when no database can be opened at all.
  static std::unique_ptr<AnalyticsQueue> Open(const std::filesystem::path& directory,
                                              std::size_t capacity = kDefaultCapacity);
  ~AnalyticsQueue();

  // Appends the events in one transaction; false (and nothing kept) on failure.
  bool Append(const std::vector<std::string>& bodies);
  // The oldest `count` events.
  std::vector<Event> Oldest(std::size_t count);
  // Removes every event up to and including `id`.
  bool RemoveThrough(std::int64_t id);
  std::size_t Count();
  // Events dropped to keep within the bound, over the file's life.
  std::int64_t Dropped();
  // A random id made when the file was created.
  const std::string& InstallId() const { return installId_; }
  const std::filesystem::path& FilePath() const { return path_; }

 private:
  AnalyticsQueue(std::filesystem::path path, std::size_t capacity) : path_(std::move(path)), capacity_(capacity) {}
  bool Prepare(std::string* reason);
  bool Exec(const char* sql);

  std::filesystem::path path_;
  std::size_t capacity_;
  sqlite3* db_ = nullptr;
  std::string installId_;
};

}  // namespace glimmer
