// The game killed with SIGKILL at random moments while a script plays it: after every kill the
// store must pass SQLite's integrity check and no progress may have gone backwards.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/store/preference_store.h"
#include "scripted_play.h"

namespace glimmer::soak {
namespace {

constexpr int kKillsPerShard = 10;
// A game built with the sanitizers starts and plays some times slower: its kills spread wider.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLatestKillMs = 3000;
#else
constexpr int kLatestKillMs = 700;
#endif

class KillTest : public ::testing::TestWithParam<int> {};

void ExpectNoStoreMovedAside(const std::filesystem::path& data) {
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
        << "the game took the store for damaged: " << entry.path();
  }
}

TEST_P(KillTest, KilledDuringPlayTheStoreStaysWholeAndProgressOnlyGrows) {
  namespace fs = std::filesystem;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const fs::path data = fs::temp_directory_path() / ("glimmer-kill-" + std::to_string(::getpid()) + "-" +
                                                     std::to_string(GetParam()));
  ASSERT_TRUE(StartNewPlayer(data));
  const auto levels = ReadLevels(fs::path(GLIMMER_RESOURCE_DIR) / "qx_dravens_cordinates.txt");
  ASSERT_EQ(levels.size(), 200u);
  const fs::path file = data / PreferenceStore::kFileName;

  StoreSnapshot before = ReadStore(file);
  // Early kills land in the start-up (the store's open among it), later ones in play.
  // A loaded machine starts the game slower: while kills find no new difference, they spread wider.
  int latestKillMs = kLatestKillMs;
  int kills = 0;
  // Kills that came after the run had found a difference, so during play rather than start-up.
  int killsDuringPlay = 0;
  for (int attempt = 0; (kills < kKillsPerShard || killsDuringPlay == 0) && attempt < 6 * kKillsPerShard;
       ++attempt) {
    if (SolvedLevels(before.ints, "qx_dravens", 200) == 200) {
      // A fast machine can solve the whole package: its script would then lead to the book.
      ExpectNoStoreMovedAside(data);
      ASSERT_TRUE(StartNewPlayer(data));
      before = ReadStore(file);
    }
    const int level = std::max<long long>(1, before.ints["qx_dravensCurrentLevel"]);
    std::map<int, int> masks = FoundMasks(before.ints, "qx_dravens", 200);
    WriteText(data / "play.txt", PlayScript(levels, level, 20, 200, masks, random));
    const pid_t pid = StartGame(GLIMMER_GAME, {"--headless", "--data-dir", data.string(), "--settings",
                                               (data / "settings.json").string(), "--script",
                                               (data / "play.txt").string()},
                                 (data / "errors.txt").string());
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(20, latestKillMs)(random)));
    const bool killed = kill(pid, SIGKILL) == 0;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
      // Ended by itself before the kill: the script played through, which must have gone well.
      ASSERT_EQ(WEXITSTATUS(status), 0) << "the game or its script failed (exit status " << WEXITSTATUS(status)
                                        << "):\n" << ReadText(data / "errors.txt");
    }
    StoreSnapshot after = ReadStore(file);
    ASSERT_TRUE(after.intact) << "after kill " << kills << ": " << after.problem;
    const std::string lost = WentBackwards(before, after, {"qx_dravens"});
    ASSERT_EQ(lost, "") << "after kill " << kills;
    const bool foundMore = FoundMasks(after.ints, "qx_dravens", 200) != FoundMasks(before.ints, "qx_dravens", 200);
    if (killed && WIFSIGNALED(status)) {
      ++kills;
      if (foundMore) ++killsDuringPlay;
    }
    if (!foundMore) latestKillMs = std::min(latestKillMs * 3 / 2, 20000);
    before = std::move(after);
  }
  EXPECT_GE(kills, kKillsPerShard);
  // The kills must also have come during play, not only while starting.
  EXPECT_GT(killsDuringPlay, 0) << "every kill came before the run had found a difference";
  ExpectNoStoreMovedAside(data);
  RecordProperty("kills", kills);
  RecordProperty("kills_during_play", killsDuringPlay);
  fs::remove_all(data);
}

// Five shards of ten kills run side by side: fifty kills in the suite.
INSTANTIATE_TEST_SUITE_P(Shards, KillTest, ::testing::Range(0, 5));

}  // namespace
}  // namespace glimmer::soak
