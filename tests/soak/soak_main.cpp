// make soak: the game killed KILLS times at random moments of scripted play, the store checked
// after each (SQLite's integrity check, no progress key gone backwards); then every level of the
// four packages (800) played in one game by the scripted player, with random wrong taps between
// the finds: each solved package leads to the book, whose package page opens the next one. Memory
// is reported after 50 levels, after each package and at the end.
//   soak [KILLS] [SEED] [PACKAGES]   (PACKAGES of 200 levels each, 4 unless a quicker look is wanted)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "common/game_test_support.h"
#include "common/process_status.h"
#include "packages/package_manager.h"
#include "platform/assets/content_bundle.h"
#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#include "scripted_play.h"

namespace fs = std::filesystem;
using namespace glimmer;
using namespace glimmer::soak;

namespace {

// The count of levels completed so far in package `p`, read while the game runs.
int CompletedLevels(const fs::path& file, const std::string& p) {
  sqlite3* db = nullptr;
  int completed = 0;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* rows = nullptr;
    const std::string sql = "SELECT key, int_value FROM preferences WHERE int_value = 31 AND key GLOB '" + p + "[0-9]*'";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &rows, nullptr) == SQLITE_OK) {
      while (sqlite3_step(rows) == SQLITE_ROW) ++completed;
    }
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);
  return completed;
}

struct Data {
  fs::path dir;
  fs::path file() const { return dir / PreferenceStore::kFileName; }
  std::vector<std::string> Arguments() const {
    return {"--headless", "--data-dir", dir.string(), "--settings", (dir / "settings.json").string(), "--script",
            (dir / "play.txt").string()};
  }
};

Data FreshData(const std::string& name, int package) {
  Data data{fs::temp_directory_path() / ("glimmer-soak-" + name + "-" + std::to_string(::getpid()))};
  StartNewPlayer(data.dir);
  auto store = PreferenceStore::Open(data.dir);
  store->SetInt("ACTIVE_PACKAGE", package);
  store->Save();
  return data;
}

// The level description the game itself reads: packaged for the first package, else from the
// package's text bundle.
std::map<int, std::vector<Rectangle>> LevelsOf(const std::string& p) {
  if (p == PackageManager::packages[0]) return ReadLevels(fs::path(GLIMMER_RESOURCE_DIR) / (p + "_cordinates.txt"));
  std::string error;
  const auto bundle =
      ContentBundle::Open(fs::path(GLIMMER_DEFAULT_SERVER_DIR) / "asset_bundles/android" / p / (p + "_txt"), &error);
  const auto text = bundle ? bundle->LoadText(p + "_cordinates") : std::nullopt;
  return text ? ParseLevels(*text) : std::map<int, std::vector<Rectangle>>{};
}

// The store moved aside somewhere in `dir`, or "".
std::string MovedAsideStore(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return entry.path().string();
  }
  return "";
}

bool Kills(int total, std::mt19937& random) {
  const Data data = FreshData("kills", 0);
  const auto levels = LevelsOf("qx_dravens");
  if (levels.size() != 200) return false;
  std::uniform_int_distribution<int> killAfterMs(20, 1500);
  StoreSnapshot before = ReadStore(data.file());
  int kills = 0, endedAlone = 0, players = 1, solved = 0;
  const auto start = std::chrono::steady_clock::now();
  while (kills < total) {
    if (SolvedLevels(before.ints, "qx_dravens", 200) == 200) {
      // The whole package solved: its script would lead to the book. A new player starts.
      if (const std::string moved = MovedAsideStore(data.dir); !moved.empty()) {
        std::printf("soak: the game took the store for damaged: %s\n", moved.c_str());
        return false;
      }
      ++solved;
      ++players;
      StartNewPlayer(data.dir);
      before = ReadStore(data.file());
    }
    const int level = std::max<long long>(1, before.ints["qx_dravensCurrentLevel"]);
    std::map<int, int> masks = FoundMasks(before.ints, "qx_dravens", 200);
    WriteText(data.dir / "play.txt", PlayScript(levels, level, 20, 200, masks, random));
    const pid_t pid = StartGame(GLIMMER_GAME, data.Arguments(), (data.dir / "errors.txt").string());
    if (pid <= 0) {
      std::printf("soak: cannot start %s\n", GLIMMER_GAME);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
      ++endedAlone;
      if (WEXITSTATUS(status) != 0) {
        std::printf("soak: the game ended with status %d before a kill:\n%s\n", WEXITSTATUS(status),
                    ReadText(data.dir / "errors.txt").c_str());
        return false;
      }
    } else {
      ++kills;
    }
    StoreSnapshot after = ReadStore(data.file());
    if (!after.intact) {
      std::printf("soak: after kill %d the store fails its integrity check: %s\n", kills, after.problem.c_str());
      return false;
    }
    if (const std::string lost = WentBackwards(before, after, {"qx_dravens"}); !lost.empty()) {
      std::printf("soak: after kill %d %s\n", kills, lost.c_str());
      return false;
    }
    before = std::move(after);
    if (kills % 100 == 0 && WIFSIGNALED(status)) std::printf("soak: %d kills, nothing lost\n", kills);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("soak: %d kills (%d runs ended by themselves) in %.0f s: the store whole after each, no progress "
              "lost; %d player%s (%d solved the whole package); the last has %d levels complete, %lld differences "
              "found in level 1\n",
              kills, endedAlone, seconds, players, players == 1 ? "" : "s", solved,
              SolvedLevels(before.ints, "qx_dravens", 200), before.ints["qx_dravens0"]);
  if (const std::string moved = MovedAsideStore(data.dir); !moved.empty()) {
    std::printf("soak: the game took the store for damaged: %s\n", moved.c_str());
    return false;
  }
  fs::remove_all(data.dir);
  return true;
}

// The levels completed so far over `packages`, read while the game runs.
int CompletedLevels(const fs::path& file, const std::vector<std::string>& packages) {
  int completed = 0;
  for (const std::string& p : packages) completed += CompletedLevels(file, p);
  return completed;
}

// Plays the 200 levels of each of the first `packageCount` packages from level 1, in one game;
// true when all of them were completed. Reports memory up to `early` levels and every 50 after.
bool PlayAll(int packageCount, int early, std::mt19937& random) {
  constexpr int kLevels = 200;
  Data data = FreshData("levels", 0);
  {
    auto store = PreferenceStore::Open(data.dir);
    store->SetInt("BookIntroOpen", 1);  // seen once already: it would cover the package page
    store->Save();
  }
  std::vector<std::string> packages;
  std::string script = "wait 2f\ntap @Canvas/panelMain/playButton\n";
  for (int package = 0; package < packageCount; ++package) {
    const std::string p = PackageManager::packages[package];
    if (package != 0 && !testing::InstallGeneratedPackage(data.dir, p)) {
      std::printf("soak: package %s was not generated\n", p.c_str());
      return false;
    }
    const auto levels = LevelsOf(p);
    if (levels.size() != kLevels) {
      std::printf("soak: the level description of %s has %zu levels\n", p.c_str(), levels.size());
      return false;
    }
    std::map<int, int> masks;
    if (package != 0) script += SwitchPackageScript(package, package == 1);
    script += PlayLevelsScript(levels, 1, kLevels, kLevels, masks, random);
    packages.push_back(p);
  }
  WriteText(data.dir / "play.txt", script);
  const int total = kLevels * packageCount;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = StartGame(GLIMMER_GAME, data.Arguments(), (data.dir / "errors.txt").string());
  if (pid <= 0) {
    std::printf("soak: cannot start %s\n", GLIMMER_GAME);
    return false;
  }
  // Resident memory sampled by the number of levels complete at the time. A mark's figure is the
  // median over the ten levels up to it, all on the level screen: a single sample can fall on a
  // passing moment, such as the book after a package.
  std::map<int, std::vector<long>> samplesAt;
  std::vector<int> marks = {early};
  for (int mark = 100; mark <= total; mark += 50) marks.push_back(mark);
  std::size_t reached = 0;
  long lastKb = -1;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    const long kb = glimmer::testing::ProcessStatusKilobytes("VmRSS", pid);
    const int completed = CompletedLevels(data.file(), packages);
    if (kb > 0) {
      lastKb = kb;
      samplesAt[completed].push_back(kb);
    }
    if (reached < marks.size() && completed >= marks[reached]) {
      std::printf("soak: %d levels complete after %.0f s\n", completed,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      while (reached < marks.size() && completed >= marks[reached]) ++reached;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int completed = CompletedLevels(data.file(), packages);
  const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && completed == total;
  if (!ok) std::printf("soak: the game's last words:\n%s\n", ReadText(data.dir / "errors.txt").c_str());
  std::printf("soak: %d levels of %d package%s played in one game in %.0f s (exit %d), %d complete\n", total,
              packageCount, packageCount == 1 ? "" : "s", seconds, WIFEXITED(status) ? WEXITSTATUS(status) : -1,
              completed);
  auto medianUpTo = [&samplesAt](int mark) -> long {
    std::vector<long> window;
    for (auto it = samplesAt.lower_bound(mark - 10); it != samplesAt.end() && it->first < mark; ++it) {
      window.insert(window.end(), it->second.begin(), it->second.end());
    }
    if (window.empty()) return -1;
    std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
    return window[window.size() / 2];
  };
  const long earlyKb = medianUpTo(early);
  for (int mark : marks) {
    const long kb = medianUpTo(mark);
    std::printf("soak: memory playing levels %3d to %3d: %ld kB (median; %+.1f %% against levels %d to %d)\n",
                mark - 9, mark, kb, earlyKb > 0 && kb > 0 ? 100.0 * (kb - earlyKb) / earlyKb : 0.0, early - 9,
                early);
  }
  std::printf("soak: memory at the last sample, the book shown after the last level: %ld kB\n", lastKb);
  if (ok) fs::remove_all(data.dir);
  if (!ok) std::printf("soak: kept %s\n", data.dir.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetThreshold(LogLevel::Error);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // a long run shows its progress as it goes, even into a file
  const int kills = argc > 1 ? std::atoi(argv[1]) : 1000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
  std::printf("soak: seed %u\n", seed);
  const int packages = argc > 3 ? std::clamp(std::atoi(argv[3]), 1, 4) : 4;
  std::mt19937 random(seed);
  bool ok = Kills(kills, random);
  ok = PlayAll(packages, 50, random) && ok;
  std::printf("soak: %s\n", ok ? "passed" : "FAILED");
  return ok ? 0 : 1;
}
