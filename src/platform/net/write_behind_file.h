#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/sha256_stream.h"

namespace glimmer {

// A response body on its way to a file. The receiving thread only copies each piece into a
// large buffer; a thread of the file's own writes the full buffers and, for a durable file,
// starts their write-back to the disk at once, so that the flush at the end waits for the last
// buffer and not for the whole body; another hashes the same buffers meanwhile (hashing costs
// about as much as the write itself). A body that fits one buffer is written without threads.
class WriteBehindFile {
 public:
  struct Options {
    bool hash = false;
    // Close() returns only once the bytes are on the disk.
    bool durable = false;
    std::size_t bufferBytes = std::size_t{1} << 20;
    // Buffers on their way at most: the receiver waits when the disk falls this far behind.
    std::size_t maxBuffers = 4;
  };

  ~WriteBehindFile();
  WriteBehindFile(const WriteBehindFile&) = delete;
  WriteBehindFile& operator=(const WriteBehindFile&) = delete;

  // Creates or truncates the file; nullptr with the reason on failure.
  static std::unique_ptr<WriteBehindFile> Open(const std::filesystem::path& path, Options options,
                                               std::string& error);

  // False once a write has failed (Error() says why); nothing more is written then.
  bool Append(const char* bytes, std::size_t count);
  // Writes what is left, flushes a durable file to the disk and closes it; false with Error().
  bool Close();
  // Stops at once: after it returns no byte reaches the file. The file stays as it is.
  void Abandon();

  // Lower-case hex of the bytes appended, after a successful Close() of a hashing file.
  std::string Sha256Hex() const { return sha256_; }
  std::string Error() const;

 private:
  struct Buffer {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    // The threads still to finish with it: the writer, and the hasher if any.
    int users = 0;
  };

  WriteBehindFile(std::filesystem::path path, int descriptor, Options options);
  // The writer thread, or the caller's while there are no threads.
  bool WriteOut(const Buffer& buffer);
  // Each thread takes the buffers of its queue in order and gives each back when done with it.
  void Serve(std::deque<Buffer*>& queue, bool writing);
  // An empty buffer to fill: a spare one, a new one, or the next one the threads free.
  bool TakeBuffer();
  // Hands the filled buffer to the threads, starting them on the first.
  void Submit();
  void StopThreads();
  void Fail(std::string why);
  bool Failed() const;

  const std::filesystem::path path_;
  int descriptor_ = -1;
  const Options options_;
  std::optional<Sha256Stream> digest_;
  std::string sha256_;
  // Where the next buffer written starts.
  std::uint64_t written_ = 0;

  Buffer* filling_ = nullptr;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Buffer>> buffers_;
  std::deque<Buffer*> toWrite_;
  std::deque<Buffer*> toHash_;
  std::vector<Buffer*> spare_;
  bool stopping_ = false;
  bool abandoned_ = false;
  bool failed_ = false;
  std::string error_;
  std::thread writer_;
  std::thread hasher_;
};

}  // namespace glimmer
