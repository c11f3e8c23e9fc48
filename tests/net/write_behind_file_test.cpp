// The file a response body is written to: whatever the pieces, the file and its digest are the
// bytes appended, through the worker or without it; failures and abandoning stop the writes.

#include "platform/net/write_behind_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <chrono>

#include "platform/core/sha256_stream.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Sha256Of(const std::string& bytes) {
  Sha256Stream digest;
  digest.Update(bytes.data(), bytes.size());
  return digest.FinishHex();
}

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919 + i / 4096) % 251);
  return bytes;
}

class WriteBehindFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/glimmer-writebehind-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

constexpr std::size_t kBuffer = 4096;

TEST_F(WriteBehindFileTest, TheFileAndItsDigestAreTheBytesAppended) {
  struct Case {
    std::size_t size;
    std::size_t piece;
    bool durable;
  };
  // Empty, within one buffer (no worker), at and around a buffer's edge, many buffers in pieces
  // that straddle their edges, and pieces larger than all the buffers together.
  const Case cases[] = {{0, 1, false},           {1, 1, true},          {kBuffer - 1, 1000, false},
                        {kBuffer, kBuffer, true}, {kBuffer + 1, 7, false}, {10 * kBuffer + 5, 3001, true},
                        {40 * kBuffer + 3, 20 * kBuffer, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes in pieces of " + std::to_string(c.piece));
    const std::string body = Pattern(c.size);
    std::string error;
    auto file = WriteBehindFile::Open(dir_ / "body", {true, c.durable, kBuffer, 2}, error);
    ASSERT_NE(file, nullptr) << error;
    for (std::size_t at = 0; at < body.size(); at += c.piece) {
      ASSERT_TRUE(file->Append(body.data() + at, std::min(c.piece, body.size() - at))) << file->Error();
    }
    ASSERT_TRUE(file->Close()) << file->Error();
    EXPECT_EQ(ReadAll(dir_ / "body"), body);
    EXPECT_EQ(file->Sha256Hex(), Sha256Of(body));
  }
}

TEST_F(WriteBehindFileTest, AFailedWriteStopsTheFileWithTheReason) {
  std::string error;
  EXPECT_EQ(WriteBehindFile::Open(dir_ / "no/such/folder", {}, error), nullptr);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Through the worker (many buffers) and without it (one buffer, written on closing).
  for (const std::size_t size : {std::size_t{100}, 50 * kBuffer}) {
    SCOPED_TRACE(size);
    auto file = WriteBehindFile::Open("/dev/full", {true, true, kBuffer, 2}, error);
    ASSERT_NE(file, nullptr) << error;
    const std::string body = Pattern(size);
    bool accepted = true;
    for (std::size_t at = 0; at < body.size() && accepted; at += 1000) {
      accepted = file->Append(body.data() + at, std::min<std::size_t>(1000, body.size() - at));
    }
    EXPECT_FALSE(file->Close());
    EXPECT_NE(file->Error().find("No space left"), std::string::npos) << file->Error();
    EXPECT_EQ(file->Sha256Hex(), "");
    EXPECT_FALSE(file->Append("x", 1)) << "nothing is taken after a failure";
  }
}

// A pipe whose reader waits stands for a slow disk: the worker blocks in a write with buffers
// still queued behind it. Abandon() lets that one write finish and drops the rest.
TEST_F(WriteBehindFileTest, AbandoningDropsWhatIsQueuedAndWaitsForTheWriteInProgress) {
  const fs::path pipe = dir_ / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const int capacity = fcntl(reader, F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);
  const std::size_t fitting = static_cast<std::size_t>(capacity) / kBuffer;
  std::string error;
  constexpr std::size_t kBuffers = 4;
  auto file = WriteBehindFile::Open(pipe, {true, true, kBuffer, kBuffers}, error);
  ASSERT_NE(file, nullptr) << error;
  // The pipe's worth, one more the worker blocks on, and the queue behind it.
  const std::string body = Pattern(kBuffer);
  for (std::size_t i = 0; i < fitting + kBuffers; ++i) ASSERT_TRUE(file->Append(body.data(), kBuffer));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int inPipe = 0;
  while (inPipe < capacity && std::chrono::steady_clock::now() < until) {
    ASSERT_EQ(ioctl(reader, FIONREAD, &inPipe), 0);
    std::this_thread::yield();
  }
  ASSERT_EQ(inPipe, capacity);
  // The pipe is drained only once Abandon() has begun: drained earlier, the worker would be free to
  // write queued buffers before it was asked to stop.
  std::thread abandoning([&] { file->Abandon(); });
  // Every buffer is taken, so this waits until the file is abandoned, and then refuses.
  EXPECT_FALSE(file->Append(body.data(), kBuffer));
  std::size_t read = 0;
  std::thread draining([&] {
    ::fcntl(reader, F_SETFL, 0);
    char bytes[8192];
    for (ssize_t got; (got = ::read(reader, bytes, sizeof bytes)) != 0;) {
      if (got > 0) read += static_cast<std::size_t>(got);
    }
  });
  abandoning.join();
  // The writer's end is closed: the reader ends with what was written by then.
  draining.join();
  ::close(reader);
  EXPECT_GE(read, fitting * kBuffer);
  EXPECT_LE(read, (fitting + 1) * kBuffer) << "queued buffers were written after abandoning";
  EXPECT_FALSE(file->Append(body.data(), kBuffer));
  EXPECT_FALSE(file->Close());
}

}  // namespace
}  // namespace glimmer
