#include "platform/net/write_behind_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace glimmer {

WriteBehindFile::WriteBehindFile(std::filesystem::path path, int descriptor, Options options)
    : path_(std::move(path)), descriptor_(descriptor), options_(options) {
  if (options_.hash) digest_.emplace();
}

WriteBehindFile::~WriteBehindFile() { Abandon(); }

std::unique_ptr<WriteBehindFile> WriteBehindFile::Open(const std::filesystem::path& path, Options options,
                                                       std::string& error) {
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
    if (failed_) return;
    failed_ = true;
    error_ = std::move(why);
  }
  changed_.notify_all();
}

bool WriteBehindFile::WriteOut(const Buffer& buffer) {
  const char* next = buffer.bytes.get();
  std::size_t left = buffer.size;
  while (left > 0) {
    const ssize_t wrote = ::write(descriptor_, next, left);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      Fail("cannot write " + path_.string() + ": " + std::strerror(wrote < 0 ? errno : ENOSPC));
      return false;
    }
    next += wrote;
    left -= static_cast<std::size_t>(wrote);
  }
  if (digest_) digest_->Update(buffer.bytes.get(), buffer.size);
  if (options_.durable) {
    // Only a head start for the write-back (Close() still flushes everything), so a file that
    // cannot take it (a device, a pipe) loses nothing by its failure.
    ::sync_file_range(descriptor_, static_cast<off64_t>(written_), static_cast<off64_t>(buffer.size),
                      SYNC_FILE_RANGE_WRITE);
  }
  written_ += buffer.size;
  return true;
}

void WriteBehindFile::Run() {
  for (;;) {
    Buffer buffer;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !queued_.empty() || stopping_ || abandoned_; });
      if (abandoned_ || queued_.empty()) return;
      buffer = std::move(queued_.front());
      queued_.pop_front();
    }
    if (!Failed()) WriteOut(buffer);
    {
      std::lock_guard lock(mutex_);
      buffer.size = 0;
      spare_.push_back(std::move(buffer));
    }
    changed_.notify_all();
  }
}

bool WriteBehindFile::TakeBuffer() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return failed_ || abandoned_ || !spare_.empty() || buffers_ < options_.maxBuffers; });
  if (failed_ || abandoned_) return false;
  if (!spare_.empty()) {
    filling_ = std::move(spare_.back());
    spare_.pop_back();
  } else {
    filling_.bytes = std::make_unique_for_overwrite<char[]>(options_.bufferBytes);
    filling_.size = 0;
    ++buffers_;
  }
  return true;
}

void WriteBehindFile::Submit() {
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(filling_));
    filling_ = Buffer{};
  }
  if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  changed_.notify_all();
}

bool WriteBehindFile::Append(const char* bytes, std::size_t count) {
  if (descriptor_ < 0 || Failed()) return false;
  while (count > 0) {
    if (!filling_.bytes && !TakeBuffer()) return false;
    const std::size_t piece = std::min(count, options_.bufferBytes - filling_.size);
    std::memcpy(filling_.bytes.get() + filling_.size, bytes, piece);
    filling_.size += piece;
    bytes += piece;
    count -= piece;
    if (filling_.size == options_.bufferBytes) Submit();
  }
  return true;
}

bool WriteBehindFile::Close() {
  if (descriptor_ < 0) {
    Fail("cannot write " + path_.string() + ": already closed");
    return false;
  }
  if (worker_.joinable()) {
    if (filling_.size > 0) Submit();
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
  } else if (filling_.size > 0 && !Failed()) {
    WriteOut(filling_);
  }
  filling_ = Buffer{};
  if (!Failed() && options_.durable && ::fsync(descriptor_) != 0) {
    Fail("cannot write " + path_.string() + ": " + std::strerror(errno));
  }
  if (::close(descriptor_) != 0 && !Failed()) Fail("cannot write " + path_.string() + ": " + std::strerror(errno));
  descriptor_ = -1;
  if (digest_ && !Failed()) sha256_ = digest_->FinishHex();
  return !Failed();
}

void WriteBehindFile::Abandon() {
  {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
  }
  changed_.notify_all();
  // Waits for the one write in progress, if any.
  if (worker_.joinable()) worker_.join();
  if (descriptor_ >= 0) {
    ::close(descriptor_);
    descriptor_ = -1;
  }
}

}  // namespace glimmer
