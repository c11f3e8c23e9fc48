// Links from outside: which are the game's, and their way from a later start of the program to
// the running game through the socket in the data directory.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include "platform/services/deep_link_socket.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;
// Checks which links the game accepts and how a link gets from a later start to the listening
// game. DeepLinkFilter::Route turns an accepted link into an address under this base and returns
// nothing for the others. The socket tests don't use the filter: HandOver sends a string to
// whoever listens in the same directory, and the fixture's callback stores it under a mutex for
// Received to copy. The socket file in that directory is where both sides meet, so the tests also
// cover one left by a dead game and a client that stays silent.
constexpr const char* kBase = "https://glimmerdown.example";

TEST(DeepLinkFilterTest, OnlyTheGamesSchemeAndHostAreRouted) {
  const struct {
    const char* url;
    const char* routed;  // null: refused
  } cases[] = {
      {"https://glimmerdown.example/playgame", "https://glimmerdown.example/playgame"},
      {"https://glimmerdown.example/anything", "https://glimmerdown.example/anything"},
      {"glimmerdown://playgame", "https://glimmerdown.example/playgame"},
      {"GLIMMERDOWN:///book", "https://glimmerdown.example/book"},
      {"glimmerdown://", nullptr},
      {"https://glimmerdown.example.evil.example/playgame", nullptr},
      {"https://glimmerdown.example", nullptr},
      {"http://glimmerdown.example/playgame", nullptr},
      {"https://other.example/playgame", nullptr},
      {"file:///etc/passwd", nullptr},
      {"https://glimmerdown.example/shop\n", nullptr},
  };
  for (const auto& c : cases) {
    const auto routed = DeepLinkFilter::Route(c.url, kBase);
    if (c.routed) {
      // Compares the optional itself, so a link refused by mistake fails here instead of being
      // dereferenced while empty.
      EXPECT_EQ(routed, std::string(c.routed)) << c.url;
    } else {
      EXPECT_FALSE(routed) << c.url;
    }
  }
}

class DeepLinkSocketTest : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Returns a copy made under the lock, since the callback may be adding a link on another thread.
  std::vector<std::string> Received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  std::unique_ptr<DeepLinkSocket> Listen() {
    // The callback holds this fixture, so the listener must end before it does; the tests keep it
    // in a local variable, destroyed before TearDown.
    return DeepLinkSocket::Listen(dir_, [this](std::string url) {
      std::lock_guard lock(mutex_);
      received_.push_back(std::move(url));
    });
  }

  fs::path dir_ = [] {
    // Short: a Unix socket's path has a small limit.
    const fs::path dir = fs::path("/tmp") / ("gdl-" + std::to_string(std::random_device{}() % 100000));
    fs::create_directories(dir);
    return dir;
  }();
  std::mutex mutex_;
  std::vector<std::string> received_;
};

TEST_F(DeepLinkSocketTest, ALaterStartHandsItsLinkToTheListeningGame) {
  auto listener = Listen();
  ASSERT_TRUE(listener);
  EXPECT_TRUE(DeepLinkSocket::HandOver(dir_, "https://glimmerdown.example/shop"));
  EXPECT_TRUE(DeepLinkSocket::HandOver(dir_, "glimmerdown://book"));
  // Read without waiting, so this also requires that HandOver returns true only once the callback
  // has run.
  EXPECT_EQ(Received(), (std::vector<std::string>{"https://glimmerdown.example/shop", "glimmerdown://book"}));
  // The first listener is still held, so a second must get nothing rather than take its place.
  EXPECT_FALSE(DeepLinkSocket::Listen(dir_, {})) << "one game listens per data directory";
  EXPECT_FALSE(DeepLinkSocket::HandOver(dir_, "https://glimmerdown.example/a\nb"));
  EXPECT_FALSE(DeepLinkSocket::HandOver(dir_, std::string(5000, 'a')));
  // Ends the listening, so the checks below see the directory as a finished game leaves it.
  listener.reset();
  EXPECT_FALSE(fs::exists(dir_ / DeepLinkSocket::kFileName)) << "the game removes its socket when it ends";
  EXPECT_FALSE(DeepLinkSocket::HandOver(dir_, "https://glimmerdown.example/shop")) << "nobody listens";
}

TEST_F(DeepLinkSocketTest, ASocketLeftByAGameThatDiedIsTakenOver) {
  const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (dir_ / DeepLinkSocket::kFileName).string();
  // Copied without its terminator; the zeroed address supplies it, as long as the path is shorter
  // than sun_path.
  std::memcpy(address.sun_path, path.c_str(), path.size());
  ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(stale);  // the file stays, nobody answers on it
  // Binding to a path that already exists fails, so Listen has to find out that nobody answers
  // there and clear the file first.
  auto listener = Listen();
  ASSERT_TRUE(listener);
  EXPECT_TRUE(DeepLinkSocket::HandOver(dir_, "https://glimmerdown.example/rate"));
  EXPECT_EQ(Received().size(), 1u);
}

TEST_F(DeepLinkSocketTest, AClientThatSaysNothingDoesNotHoldUpTheNextOne) {
  auto listener = Listen();
  ASSERT_TRUE(listener);
  const int silent = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = (dir_ / DeepLinkSocket::kFileName).string();
  std::memcpy(address.sun_path, path.c_str(), path.size());
  // The connection is made but nothing is sent on it, so the listener has a client that gives it
  // nothing to read.
  ASSERT_EQ(connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(DeepLinkSocket::HandOver(dir_, "https://glimmerdown.example/playgame"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // Closed only after the measurement: an earlier close would show the listener an end of stream,
  // and its patience would not be tried.
  close(silent);
  // The silent connection adds no entry, not even an empty one.
  EXPECT_EQ(Received(), std::vector<std::string>{"https://glimmerdown.example/playgame"});
}

}  // namespace
}  // namespace glimmer
