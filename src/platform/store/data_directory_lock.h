#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace glimmer {

// An exclusive claim on the data directory for the life of one running game. Two copies of the
// game writing one store would each overwrite the other's progress with what they hold in memory.
// The claim is an advisory lock on a file in the directory; the system drops it when the process
// ends, however it ends, so a killed game never leaves the directory locked.
class DataDirectoryLock {
 public:
  static constexpr const char* kFileName = "glimmerdown.lock";

  enum class Failure { HeldByAnotherCopy, CannotLock };

  // The claim, or why there is none (with a readable reason in `reason`).
  static std::optional<DataDirectoryLock> Acquire(const std::filesystem::path& directory, Failure* failure,
                                                  std::string* reason);

  DataDirectoryLock(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
  ~DataDirectoryLock();

 private:
  explicit DataDirectoryLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace glimmer
