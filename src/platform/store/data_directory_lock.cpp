/*
 * Holds an exclusive flock on a file in the data directory for as long as the object lives, so a
 * second copy of the game fails at once instead of waiting. The system drops the lock when the
 * process ends, even by a crash; a leftover file therefore blocks nobody.
 */
#include "platform/store/data_directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace glimmer {

std::optional<DataDirectoryLock> DataDirectoryLock::Acquire(const std::filesystem::path& directory,
                                                            Failure* failure, std::string* reason) {
  const std::filesystem::path file = directory / kFileName;
  // Close-on-exec keeps started programs from inheriting the descriptor and holding the lock after
  // the game exits. A symbolic link in the file's place makes the open fail.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    *failure = Failure::CannotLock;
    *reason = "cannot open " + file.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Saved first, since close may change errno.
    const int error = errno;
    ::close(fd);
    *failure = error == EWOULDBLOCK ? Failure::HeldByAnotherCopy : Failure::CannotLock;
    *reason = error == EWOULDBLOCK ? "another copy of the game is running on " + directory.string()
                                   : "cannot lock " + file.string() + ": " + std::strerror(error);
    return std::nullopt;
  }
  return DataDirectoryLock(fd);
}

// The source gives up its descriptor, so its destructor does not release the lock.
DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DataDirectoryLock::~DataDirectoryLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace glimmer
