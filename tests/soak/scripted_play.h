#pragma once

// What the kill test and the soak share: scripts that play levels through the real buttons, the
// game run as a separate program, and the store read from outside as another program would.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/level_description.h"
#include "platform/store/preference_store.h"

extern char** environ;

namespace glimmer::soak {

struct Rectangle {
  int x, y, w, h;
};

// Each level's five difference rectangles, from a level description text.
inline std::map<int, std::vector<Rectangle>> ParseLevels(const std::string& text) {
  std::map<int, std::vector<Rectangle>> levels;
  const std::vector<std::string> lines = LevelDescription::SplitLines(text);
  for (std::size_t j = 0; j + 1 < lines.size(); ++j) {
    const auto line = LevelDescription::ParseLine(lines[j]);
    const auto level = line ? LevelDescription::ParseInt(line->level) : std::nullopt;
    if (line && level) levels[*level].push_back({line->x, line->y, line->w, line->h});
  }
  return levels;
}

inline std::map<int, std::vector<Rectangle>> ReadLevels(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return ParseLevels(text.str());
}

constexpr const char* kPicture = "difference/differencePosition/differenceScale/differencePicture";

// A place on the changed picture at least 20 pixels away from every difference, as the fractions
// `tap @path U V` takes (the picture shows rows 25 to 374 of the double picture).
inline std::string PlaceBeside(const std::vector<Rectangle>& differences, std::mt19937& random) {
  std::uniform_int_distribution<int> column(5, 474), row(30, 369);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const int x = column(random), y = row(random);
    bool free = true;
    for (const Rectangle& r : differences) {
      if (x > r.x - 20 && x < r.x + r.w + 20 && y > r.y - 20 && y < r.y + r.h + 20) free = false;
    }
    if (free) {
      std::ostringstream fractions;
      fractions << x / 480.0 << " " << (y - 25) / 350.0;
      return fractions.str();
    }
  }
  return "";
}

// Script lines that play `count` levels of the level screen shown, starting at `level`: up to two
// wrong taps at random places first (a third would block the level for a second), then each
// difference not found yet (`masks` holds the found masks by level, and learns the levels played),
// then on to the next level.
inline std::string PlayLevelsScript(const std::map<int, std::vector<Rectangle>>& levels, int level, int count,
                                    int levelsCount, std::map<int, int>& masks, std::mt19937& random) {
  constexpr const char* kNext = "@Canvas/panelGame/panelHint/papyrus/nextLevel";
  std::ostringstream script;
  std::uniform_int_distribution<int> wrongTaps(0, 2);
  for (int played = 0; played < count; ++played) {
    const auto found = levels.find(level);
    if (found == levels.end() || found->second.size() != 5) break;
    const int mask = masks[level];
    if (mask <= 30) {
      // Set up once its first open difference takes taps; then the loading mask lifts.
      int first = 1;
      while (mask & (1 << (first - 1))) ++first;
      script << "wait-for @" << kPicture << "/diffButton" << first << " 60s\nwait 1s\n";
      for (int tap = wrongTaps(random); tap > 0; --tap) {
        const std::string beside = PlaceBeside(found->second, random);
        if (!beside.empty()) script << "tap @" << kPicture << " " << beside << "\nwait 3f\n";
      }
      script << "wait 1.2s\n";
      for (int k = 1; k <= 5; ++k) {
        if ((mask & (1 << (k - 1))) == 0) script << "tap @" << kPicture << "/diffButton" << k << "\nwait 4f\n";
      }
    }
    masks[level] = 31;
    const bool packageSolved =
        std::count_if(masks.begin(), masks.end(), [](const auto& entry) { return entry.second == 31; }) >= levelsCount;
    if (packageSolved && mask <= 30) {
      // The package's last level solves it: the game goes on to the book, not to a next level.
      script << "wait 6s\n";
      break;
    }
    // The completion panel opens once the sparkle has died away; an award popup over it closes
    // itself after three seconds.
    script << "wait-for " << kNext << " 60s\nwait 3.2s\ntap " << kNext << "\n";
    level = level % levelsCount + 1;
  }
  return script.str();
}

// The same from the main menu, as a game started anew shows it.
inline std::string PlayScript(const std::map<int, std::vector<Rectangle>>& levels, int level, int count,
                              int levelsCount, std::map<int, int>& masks, std::mt19937& random) {
  return "wait 2f\ntap @Canvas/panelMain/playButton\n" + PlayLevelsScript(levels, level, count, levelsCount, masks, random);
}

// From the book a solved package leads to: its package page (the first time the book opens on its
// front, later on the package page it was left at), the icon of package `package` (already
// downloaded, so the download panel only loads it), and its play button, which opens that
// package's current level.
inline std::string SwitchPackageScript(int package, bool bookOpensOnItsFront) {
  constexpr const char* kButtons = "@Canvas/panelSettings/bookPlacement/bookButtons/";
  std::ostringstream script;
  if (bookOpensOnItsFront) {
    script << "wait-for " << kButtons << "goToActiveLevelsButton 60s\nwait 1s\ntap " << kButtons
           << "goToActiveLevelsButton\n";
  }
  script << "wait-for " << kButtons << "getPackage" << package << "Button 60s\nwait 1s\ntap " << kButtons
         << "getPackage" << package << "Button\nwait-for @Canvas/panelDownload/downloadPlayButton 60s\n"
         << "wait 1s\ntap @Canvas/panelDownload/downloadPlayButton\n";
  return script.str();
}

// The found masks of package `p` by level (1 to levelsCount), from its keys p + (level - 1).
template <typename Ints>
std::map<int, int> FoundMasks(const Ints& ints, const std::string& p, int levelsCount) {
  std::map<int, int> masks;
  for (int level = 1; level <= levelsCount; ++level) {
    const auto found = ints.find(p + std::to_string(level - 1));
    if (found != ints.end()) masks[level] = static_cast<int>(found->second);
  }
  return masks;
}

// The store as another program sees it: whether SQLite's integrity check passes, and every
// integer key.
struct StoreSnapshot {
  bool intact = false;
  std::string problem;
  std::map<std::string, long long> ints;
};

inline StoreSnapshot ReadStore(const std::filesystem::path& file) {
  StoreSnapshot snapshot;
  if (!std::filesystem::exists(file)) {
    snapshot.intact = true;  // killed before the store was made
    return snapshot;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    snapshot.problem = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return snapshot;
  }
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  while (sqlite3_step(check) == SQLITE_ROW) {
    const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    if (!line || std::string(line) != "ok") snapshot.problem += line ? line : "?";
  }
  sqlite3_finalize(check);
  sqlite3_stmt* rows = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, int_value FROM preferences WHERE int_value IS NOT NULL", -1, &rows,
                         nullptr) == SQLITE_OK) {
    while (sqlite3_step(rows) == SQLITE_ROW) {
      snapshot.ints[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] = sqlite3_column_int64(rows, 1);
    }
  } else if (snapshot.problem.empty()) {
    snapshot.problem = sqlite3_errmsg(db);
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  snapshot.intact = snapshot.problem.empty();
  return snapshot;
}

// Progress that may only grow: found masks keep every bit they had, solved counts and award
// flags never fall. "" when nothing went backwards, else what did.
inline std::string WentBackwards(const StoreSnapshot& before, const StoreSnapshot& after,
                                 const std::vector<std::string>& packages) {
  for (const auto& [key, old] : before.ints) {
    const auto now = after.ints.find(key);
    const long long value = now == after.ints.end() ? 0 : now->second;
    bool mask = false;
    for (const std::string& p : packages) {
      if (key.size() > p.size() && key.compare(0, p.size(), p) == 0 &&
          key.find_first_not_of("0123456789", p.size()) == std::string::npos) {
        mask = true;
      }
    }
    const bool counter = key.rfind("AWARD", 0) == 0 || key == "ACHI" ||
                         (key.size() > 1 && key.back() == 'S' && key.rfind("qx_", 0) == 0);
    if (mask && (value & old) != old) return key + " lost found differences: " + std::to_string(old) + " -> " + std::to_string(value);
    if (counter && value < old) return key + " went down: " + std::to_string(old) + " -> " + std::to_string(value);
  }
  return "";
}

// The game started as a player would, headless, its output discarded (its error output kept in
// `errors` when given).
inline pid_t StartGame(const std::string& game, const std::vector<std::string>& arguments,
                       const std::string& errors = "/dev/null") {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(game.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

// A returning player who has been asked to rate the game at every count already: the prompt
// would otherwise cover the level now and then, where a script cannot know when.
template <typename Store>
void AskedToRateAlready(Store& store) {
  store.SetInt("RateBoxCON10", 1);
  for (int solved = 30; solved <= 800; solved += 30) store.SetInt("RateBoxCON" + std::to_string(solved), 1);
}

// Levels of package `p` whose five differences are all found.
template <typename Ints>
int SolvedLevels(const Ints& ints, const std::string& p, int levelsCount) {
  const std::map<int, int> masks = FoundMasks(ints, p, levelsCount);
  return static_cast<int>(std::count_if(masks.begin(), masks.end(), [](const auto& entry) { return entry.second == 31; }));
}

inline std::string SmallScreenSettings();
inline void WriteText(const std::filesystem::path& file, const std::string& text);

// `dir` emptied and made the data folder of a returning player (no welcome message, asked to
// rate already) on a small screen; false when the store cannot be saved there.
inline bool StartNewPlayer(const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  WriteText(dir / "settings.json", SmallScreenSettings());
  auto store = PreferenceStore::Open(dir);
  store->SetInt("FirstRun", 1);
  AskedToRateAlready(*store);
  return store->Save();
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A small screen keeps every frame cheap; the buttons and the level are the same.
inline std::string SmallScreenSettings() {
  return R"({"device": {"name": "small", "width": 270, "height": 480}})";
}

}  // namespace glimmer::soak
