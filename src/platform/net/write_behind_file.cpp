/*
 * Writes a body to a file through a small pool of reused buffers. Append fills one, Submit queues
 * it for the writer and, when hashing, the hasher, and the last of them to finish puts it on the
 * spare list for TakeBuffer. mutex_ guards the queues, the pool and the flags, while writing and
 * hashing run outside it. filling_ has no lock, so Append and Close must not run at the same time.
 * Close completes the file; Abandon drops whatever is still queued.
 */
#include "platform/net/write_behind_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace glimmer {

namespace {
// Linux's per-thread nice value; 10 leaves a thread about a tenth of a core that the frame wants.
constexpr int kBackgroundNice = 10;
}  // namespace

WriteBehindFile::WriteBehindFile(std::filesystem::path path, int descriptor, Options options)
    : path_(std::move(path)), descriptor_(descriptor), options_(options) {
  if (options_.hash) digest_.emplace();
}

WriteBehindFile::~WriteBehindFile() { Abandon(); }

std::unique_ptr<WriteBehindFile> WriteBehindFile::Open(const std::filesystem::path& path, Options options,
                                                       std::string& error) {
  // A buffer size of 0 would keep Append looping without copying a byte, and 0 buffers would keep
  // TakeBuffer waiting forever.
  if (options.bufferBytes == 0) options.bufferBytes = 1;
  if (options.maxBuffers == 0) options.maxBuffers = 1;
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<WriteBehindFile>(new WriteBehindFile(path, descriptor, options));
}

std::string WriteBehindFile::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

bool WriteBehindFile::Failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

void WriteBehindFile::Fail(std::string why) {
  {
    std::lock_guard lock(mutex_);
    // Only the first reason is kept. The notification below wakes a receiver waiting in
    // TakeBuffer.
    if (failed_) return;
    failed_ = true;
    error_ = std::move(why);
  }
  changed_.notify_all();
}

bool WriteBehindFile::WriteOut(const Buffer& buffer) {
  const char* next = buffer.bytes.get();
  std::size_t left = buffer.size;
  // One call may take only part of the buffer, so the loop goes on from where it stopped.
  while (left > 0) {
    const ssize_t wrote = ::write(descriptor_, next, left);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // A write that returns 0 sets no errno, so it is reported as a full disk.
      Fail("cannot write " + path_.string() + ": " + std::strerror(wrote < 0 ? errno : ENOSPC));
      return false;
    }
    next += wrote;
    left -= static_cast<std::size_t>(wrote);
  }
  if (options_.durable) {
    // Only a head start for the write-back (Close() still flushes everything), so a file that
    // cannot take it (a device, a pipe) loses nothing by its failure.
    ::sync_file_range(descriptor_, static_cast<off64_t>(written_), static_cast<off64_t>(buffer.size),
                      SYNC_FILE_RANGE_WRITE);
  }
  written_ += buffer.size;
  return true;
}

void WriteBehindFile::Serve(std::deque<Buffer*>& queue, bool writing) {
  // Behind the game's frames when the cores are few: the buffers hold the body meanwhile. A
  // refusal only leaves the thread at the usual priority.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kBackgroundNice);
  for (;;) {
    Buffer* buffer = nullptr;
    bool skip = false;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !queue.empty() || stopping_ || abandoned_; });
      // Abandoning leaves queued buffers behind; stopping ends the thread only once its queue is
      // empty, so Close loses nothing.
      if (abandoned_ || queue.empty()) return;
      buffer = queue.front();
      queue.pop_front();
      // After a failure buffers are still taken and given back, but no longer written or hashed.
      skip = failed_;
    }
    if (!skip) {
      if (writing) {
        WriteOut(*buffer);
      } else {
        digest_->Update(buffer->bytes.get(), buffer->size);
      }
    }
    {
      std::lock_guard lock(mutex_);
      // With hashing, users starts at 2 and the slower thread frees the buffer; refilling it
      // earlier would change bytes still being read.
      if (--buffer->users == 0) {
        buffer->size = 0;
        spare_.push_back(buffer);
      }
    }
    changed_.notify_all();
  }
}

bool WriteBehindFile::TakeBuffer() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] {
    // By default 4 buffers of 1 MiB bound the memory to 4 MiB; after that the receiver waits here
    // for one to come back.
    return failed_ || abandoned_ || !spare_.empty() || buffers_.size() < options_.maxBuffers;
  });
  if (failed_ || abandoned_) return false;
  if (!spare_.empty()) {
    filling_ = spare_.back();
    spare_.pop_back();
  } else {
    auto buffer = std::make_unique<Buffer>();
    buffer->bytes = std::make_unique_for_overwrite<char[]>(options_.bufferBytes);
    filling_ = buffer.get();
    buffers_.push_back(std::move(buffer));
  }
  return true;
}

void WriteBehindFile::Submit() {
  {
    std::lock_guard lock(mutex_);
    filling_->users = digest_ ? 2 : 1;
    toWrite_.push_back(filling_);
    if (digest_) toHash_.push_back(filling_);
    filling_ = nullptr;
  }
  // The threads start with the first full buffer; a shorter body stays in filling_ until Close
  // writes it on the caller's thread.
  if (!writer_.joinable()) {
    writer_ = std::thread([this] { Serve(toWrite_, true); });
    if (digest_) hasher_ = std::thread([this] { Serve(toHash_, false); });
  }
  changed_.notify_all();
}

bool WriteBehindFile::Append(const char* bytes, std::size_t count) {
  if (descriptor_ < 0 || Failed()) return false;
  while (count > 0) {
    if (!filling_ && !TakeBuffer()) return false;
    // With 100 bytes free, the first 100 of 250 arriving complete this buffer and the other 150 go
    // into the next.
    const std::size_t piece = std::min(count, options_.bufferBytes - filling_->size);
    std::memcpy(filling_->bytes.get() + filling_->size, bytes, piece);
    filling_->size += piece;
    bytes += piece;
    count -= piece;
    if (filling_->size == options_.bufferBytes) Submit();
  }
  return true;
}

void WriteBehindFile::StopThreads() {
  changed_.notify_all();
  if (writer_.joinable()) writer_.join();
  if (hasher_.joinable()) hasher_.join();
}

bool WriteBehindFile::Close() {
  if (descriptor_ < 0) {
    Fail("cannot write " + path_.string() + ": already closed");
    return false;
  }
  if (writer_.joinable()) {
    // The last, partly filled buffer is queued before stopping_ is set, or the threads could find
    // empty queues and leave without it.
    if (filling_ && filling_->size > 0) Submit();
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    StopThreads();
  } else if (filling_ && filling_->size > 0 && !Failed() && WriteOut(*filling_) && digest_) {
    digest_->Update(filling_->bytes.get(), filling_->size);
  }
  filling_ = nullptr;
  if (!Failed() && options_.durable && ::fsync(descriptor_) != 0) {
    Fail("cannot write " + path_.string() + ": " + std::strerror(errno));
  }
  if (::close(descriptor_) != 0 && !Failed()) Fail("cannot write " + path_.string() + ": " + std::strerror(errno));
  descriptor_ = -1;
  // Any threads are joined by now, so the digest covers the whole body and is used by this thread
  // alone.
  if (digest_ && !Failed()) sha256_ = digest_->FinishHex();
  return !Failed();
}

void WriteBehindFile::Abandon() {
  {
    // Set under the lock, so that a thread about to wait cannot miss the notification that
    // follows.
    std::lock_guard lock(mutex_);
    abandoned_ = true;
  }
  // Waits for the one write in progress, if any.
  StopThreads();
  if (descriptor_ >= 0) {
    ::close(descriptor_);
    descriptor_ = -1;
  }
}

}  // namespace glimmer
