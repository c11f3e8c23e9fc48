// The analytics queue on disk, its sending to a collector, and the game's events as they arrive.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "game/game_fixture.h"
#include "package_server.h"
#include "platform/services/analytics_queue.h"
#include "platform/services/desktop_analytics.h"
#include "services/firebase_manager.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;

// Tries the analytics path at three levels: the queue alone on disk, a DesktopAnalytics client
// sending from its queue to a loopback Collector, and the whole game logging through an installed
// client. Events are kept in a file in the client's directory until the collector has taken them,
// so the tests can kill a process, restart a client or shut the collector and then count what is
// left or has arrived. TempDir gives each test its own directory, QuickOptions shortens the waits
// between retries, and SentAtLeast flushes and polls until enough events are sent or its tries run
// out.
fs::path TempDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("glimmer-" + name + "-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  return dir;
}

// A package server on loopback, serving in its own thread.
class Collector {
 public:
  // Port 0 lets the system choose a free port, which Bind returns; a given port lets a test listen
  // again at an earlier address. The bind is checked with EXPECT because gtest's fatal assertions
  // can't be used in a constructor.
  explicit Collector(const fs::path& root, int port = 0) : server_(root) {
    std::string error;
    const auto bound = server_.Bind("127.0.0.1", port, &error);
    EXPECT_TRUE(bound) << error;
    port_ = bound.value_or(0);
    thread_ = std::thread([this] { server_.Serve(); });
    // Serving for sure before anything may stop it: a stop that comes first is not seen.
    httplib::Client probe("127.0.0.1", port_);
    // A response with any status ends the wait, since only a failed connection makes the result
    // false. The pauses add up to two seconds at most.
    for (int i = 0; i < 200 && !probe.Get("/collect"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~Collector() {
    // Stop has to come before join, which waits for Serve to return. Destroying a thread that is
    // still joinable would end the program.
    server_.Stop();
    thread_.join();
  }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
  int Port() const { return port_; }
  content::ServiceEndpoints& Services() { return server_.Services(); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    // An event without a name is kept as an empty string, so the list stays as long as the number
    // of events received.
    for (const auto& event : Services().ReceivedEvents()) names.push_back(event.value("name", ""));
    return names;
  }

 private:
  content::PackageServer server_;
  int port_ = 0;
  std::thread thread_;
};

// Retries wait between 20 and 100 ms, so a collector that comes back is noticed well within the
// patience of SentAtLeast.
DesktopAnalytics::Options QuickOptions(const fs::path& dir, const std::string& address) {
  DesktopAnalytics::Options options;
  options.directory = dir;
  options.collectorAddress = address;
  options.firstRetry = std::chrono::milliseconds(20);
  options.longestRetry = std::chrono::milliseconds(100);
  return options;
}

// Waits (a bounded while) for the client to have sent `count` events.
bool SentAtLeast(DesktopAnalytics& analytics, std::size_t count) {
  // Up to 300 rounds of 10 ms, about three seconds plus the time of the flushes. The count is read
  // once more after the loop, so events sent during the last pause still count.
  for (int i = 0; i < 300 && analytics.Sent() < count; ++i) {
    analytics.Flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return analytics.Sent() >= count;
}

class AnalyticsQueueTest : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // gtest builds a new fixture object for each test, so each one gets a directory of its own.
  fs::path dir_ = TempDir("queue");
};

TEST_F(AnalyticsQueueTest, TheOldestGoBeyondTheBoundAndIdsAreNeverReused) {
  {
    auto queue = AnalyticsQueue::Open(dir_, 5);
    ASSERT_TRUE(queue);
    // Eight events against a bound of five: 1, 2 and 3 are dropped, and "4" becomes the oldest.
    ASSERT_TRUE(queue->Append({"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(queue->Count(), 5u);
    EXPECT_EQ(queue->Dropped(), 3);
    const auto oldest = queue->Oldest(2);
    ASSERT_EQ(oldest.size(), 2u);
    EXPECT_EQ(oldest[0].body, "4");
    // Removes everything up to the newest id, 8. The empty queue is the hard case for the ids:
    // numbering taken from the remaining events would start again at 1.
    ASSERT_TRUE(queue->RemoveThrough(queue->Oldest(5).back().id));
    EXPECT_EQ(queue->Count(), 0u);
  }
  // The first queue was destroyed at the end of the block, so the next number can only come from
  // the file.
  auto reopened = AnalyticsQueue::Open(dir_, 5);
  ASSERT_TRUE(reopened);
  ASSERT_TRUE(reopened->Append({"9"}));
  EXPECT_EQ(reopened->Oldest(1)[0].id, 9) << "an id sent before is never given to another event";
}

TEST_F(AnalyticsQueueTest, ADamagedFileIsMovedAsideAndTheQueueStartsEmpty) {
  { std::ofstream(dir_ / AnalyticsQueue::kFileName) << "this is not a database, just some words on a page"; }
  auto queue = AnalyticsQueue::Open(dir_);
  ASSERT_TRUE(queue);
  EXPECT_EQ(queue->Count(), 0u);
  EXPECT_TRUE(queue->Append({"{}"}));
  // Exactly one file set aside shows that the damaged one was kept under another name and that
  // this happened once.
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) ++aside;
  }
  EXPECT_EQ(aside, 1);
}

// A child process logs events and is killed at a moment of its own making; every event it had
// flushed is still there, whole, and the file opens cleanly.
TEST_F(AnalyticsQueueTest, EventsFlushedBeforeAKillSurviveIt) {
  // The rounds share one directory, so each later child opens the file that a killed one left
  // behind.
  for (int round = 0; round < 3; ++round) {
    // The child sends one byte through this pipe once its flush is done, so the kill can't come
    // before the 200 events are due to be on disk.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not leave this block, or it would go on with the test as a second process;
    // the endless loop at its end sees to that.
    if (child == 0) {
      close(ready[0]);
      auto options = QuickOptions(dir_, "");
      options.capacity = 100000000;  // the bound is not what this tries
      // Created after the fork, so whatever the client opens or starts belongs to the child alone.
      DesktopAnalytics analytics(options);
      for (int i = 0; i < 200; ++i) analytics.LogEvent("FLUSHED");
      analytics.Flush();
      [[maybe_unused]] const ssize_t written = write(ready[1], "x", 1);
      // Keeps logging so that the kill falls in the middle of work. How many of these events
      // survive isn't checked.
      for (long i = 0;; ++i) analytics.LogEvent("MORE", "i", i);
    }
    // The parent closes its write end before reading. If the child died early, read would then
    // return 0 and fail the assertion instead of blocking for good.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // 5, 12 and 19 ms, so the kill strikes at a different point in each round.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so the next round doesn't open the file beside it.
    waitpid(child, &status, 0);
  }
  // The same large bound as in the child; a smaller one could push out the flushed events that are
  // counted below.
  auto queue = AnalyticsQueue::Open(dir_, 100000000);
  ASSERT_TRUE(queue);
  const auto events = queue->Oldest(100000000);
  std::size_t flushed = 0;
  for (const auto& event : events) {
    // With false as the last argument, parse returns a discarded value instead of throwing, so a
    // torn record fails the check below and its text is printed.
    const auto json = nlohmann::json::parse(event.body, nullptr, false);
    ASSERT_TRUE(json.is_object()) << event.body;
    if (json.value("name", "") == "FLUSHED") ++flushed;
  }
  // Three rounds of 200.
  EXPECT_EQ(flushed, 600u);
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << "the kill damaged the file";
  }
}

TEST_F(AnalyticsQueueTest, EventsWaitWhileTheCollectorIsDownAndArriveWhenItIsBack) {
  const fs::path root = TempDir("server");
  Collector collector(root);
  // Turned off before the client exists, so no event can slip through early.
  collector.Services().SetCollecting(false);
  DesktopAnalytics analytics(QuickOptions(dir_, collector.Address()));
  for (int i = 0; i < 150; ++i) analytics.LogEvent(std::string("E").append(std::to_string(i)));
  analytics.Flush();
  // Longer than the longest retry wait, which leaves time for sending to fail and be tried again.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  analytics.Flush();
  EXPECT_EQ(analytics.Queued(), 150u);
  EXPECT_EQ(collector.Services().ReceivedEvents().size(), 0u);
  collector.Services().SetCollecting(true);
  ASSERT_TRUE(SentAtLeast(analytics, 150));
  const auto names = collector.Names();
  // The exact count shows that the failed attempts left no duplicates, and the first and last
  // names that the order held.
  ASSERT_EQ(names.size(), 150u);
  EXPECT_EQ(names.front(), "E0");
  EXPECT_EQ(names.back(), "E149");
  EXPECT_GE(collector.Services().BatchCount(), 2u) << "sent in batches";
  EXPECT_EQ(analytics.Queued(), 0u);
  fs::remove_all(root);
}

TEST_F(AnalyticsQueueTest, EventsLoggedWithNoServerArriveAfterARestartWhenItListens) {
  const fs::path root = TempDir("server");
  int port = 0;
  { port = Collector(root).Port(); }  // a port nobody listens on any more
  {
    DesktopAnalytics offline(QuickOptions(dir_, "http://127.0.0.1:" + std::to_string(port) + "/collect"));
    offline.LogEvent("OFFLINE");
    offline.LogEvent("progress", "level", 7);
    offline.Flush();
  }
  Collector collector(root, port);
  // A second client on the same directory plays the restarted game. It logs nothing itself, so
  // both events must come from the file.
  DesktopAnalytics analytics(QuickOptions(dir_, collector.Address()));
  ASSERT_TRUE(SentAtLeast(analytics, 2));
  const auto events = collector.Services().ReceivedEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["name"], "OFFLINE");
  EXPECT_EQ(events[1]["params"]["level"], 7);
  EXPECT_TRUE(events[0].contains("id"));
  fs::remove_all(root);
}

// The game's own events, sent as a player causes them, reach the collector under their names.
class GameEventsTest : public GameFixture {
 protected:
  void TearDown() override {
    // The game is taken down while the client is still installed, so anything it logs on its way
    // out has somewhere to go.
    GameFixture::TearDown();
    AnalyticsClient::Install(nullptr);
  }
};

TEST_F(GameEventsTest, ALevelAHintTheMenusAndAPackageActivationArriveByName) {
  Collector collector(dataDir() / "resources");
  auto analytics = std::make_unique<DesktopAnalytics>(QuickOptions(dataDir() / "data", collector.Address()));
  // Taken before ownership moves to Install; it stays good until TearDown uninstalls the client.
  DesktopAnalytics* client = analytics.get();
  AnalyticsClient::Install(std::move(analytics));
  StartGame();
  game().Play();
  scene().Tick(1.0 / 60);
  game().NextLevel();
  game().Help();
  game().Shop(4);
  game().BackFromShop();
  game().SoundOnOff(1);
  game().SoundOnOff(2);
  game().ShowMenu();
  game().Info();
  game().Stats();
  game().Achievements();
  // Set before SetPackage, so the activation is logged through the same manager as the game's own
  // events.
  controllers().packageManager->firebaseManager = game().GetFirebase();
  controllers().packageManager->SetPackage(0, false);
  // The names in the order of the calls above. Play and BackFromShop have no entry, so an event
  // from either would shift the list and fail the comparison.
  const std::vector<std::string> expected = {"NEXT_BUTTON", "HELP_USED", "SHOP_OPEN", "SOUND_OFF", "SFX_OFF",
                                             "MENU_OPEN", "INFO_OPEN", "STATS_OPEN", "ACHIEVEMENTS_OPEN",
                                             "BOOK_PACKAGE_ACTIVATED_QX_DRAVENS_IN_QX_DRAVENS"};
  ASSERT_TRUE(SentAtLeast(*client, expected.size()));
  EXPECT_EQ(collector.Names(), expected);
}

}  // namespace
}  // namespace glimmer
