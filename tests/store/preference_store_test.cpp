/*
 * Exercises the preference store through real files in a test directory, plus the rules that pick
 * the data directory. The usual pattern is to open a store, write, save, let it go out of scope,
 * and open it again, because a second open shows what reached the disk rather than what was held
 * in memory. Two parameterized suites run a single test body over tables of damaged files and of
 * obstacles, checking whether the old file is moved aside or left as it was. Small helpers read,
 * write and patch raw bytes or run SQL past the store. Process-wide state that a test changes,
 * such as the installed store, the file size limit or environment variables, is put back before it
 * ends.
 */
#include "platform/store/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/store/data_directory.h"
#include "store_test_directory.h"

namespace glimmer {
namespace {

using testing::StoreTestDirectory;

// Binary mode keeps bytes such as \r\n unchanged. A file that cannot be opened reads as an empty
// string, just like an empty file.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the bytes
// are in place before the caller opens the path. The file is created or cut to nothing first, but
// its folder must exist.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a database through a connection of its own, as another program would.
void RunSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates a missing file, which lets the damage cases build a foreign database from
  // nothing. A failed ASSERT leaves this helper, not the calling test, and needs the helper to
  // return void.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // The message is allocated by sqlite3_exec and belongs to the caller. After a success it is
  // null, which sqlite3_free accepts.
  sqlite3_free(error);
  sqlite3_close(db);
}

// Matches on ".corrupt-" anywhere in the name, so a database moved aside and the journal files
// moved with it are both found. Callers can therefore get more than one path for one damaged
// store.
std::vector<std::filesystem::path> MovedAsideFiles(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
      found.push_back(entry.path());
    }
  }
  // A directory iterator gives entries in no set order; sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

TEST(PreferenceStoreTest, ValuesSurviveARestartAndAbsentKeysReadAsDefaults) {
  StoreTestDirectory directory;
  {
    auto store = PreferenceStore::Open(directory.Path());
    EXPECT_TRUE(store->HasDatabase());
    EXPECT_EQ(store->GetInt("Coins"), 0);
    EXPECT_EQ(store->GetString("Coins"), "");
    // Reading with a default must not store it: the key still counts as absent on the next line.
    EXPECT_EQ(store->GetInt("Coins", 7), 7);
    EXPECT_FALSE(store->HasKey("Coins"));

    store->SetInt("Coins", 50);
    store->SetInt("qx_dravensCurrentLevel", -3);
    // Two-byte UTF-8 letters, a line break and a semicolon, so that a store that split on lines or
    // separators, or cut at non-ASCII bytes, would return something else after the restart.
    store->SetString("Name", "Zo\xC3\xAB \xD8\xB9\r\n;x");
    store->SetString("Empty", "");
    store->SetInt("Extreme", INT_MIN);
    EXPECT_EQ(store->GetInt("Coins"), 50);  // visible before any save
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_TRUE(store->Save());
  }
  auto store = PreferenceStore::Open(directory.Path());
  EXPECT_EQ(store->GetInt("Coins"), 50);
  EXPECT_EQ(store->GetInt("qx_dravensCurrentLevel"), -3);
  EXPECT_EQ(store->GetString("Name"), "Zo\xC3\xAB \xD8\xB9\r\n;x");
  EXPECT_TRUE(store->HasKey("Empty"));
  // An empty string is a value, not an absence, so the fallback must not be returned.
  EXPECT_EQ(store->GetString("Empty", "fallback"), "");
  EXPECT_EQ(store->GetInt("Extreme"), INT_MIN);
  // Coins, qx_dravensCurrentLevel, Name, Empty and Extreme make five.
  EXPECT_EQ(store->KeyCount(), 5u);
  EXPECT_FALSE(store->MovedAsideTo());
}

TEST(PreferenceStoreTest, AKeyHoldsOneKindAtATime) {
  StoreTestDirectory directory;
  {
    auto store = PreferenceStore::Open(directory.Path());
    store->SetString("SoundState", "on");
    // Asking for the wrong kind gives the caller's default; it neither converts "on" nor removes
    // it.
    EXPECT_EQ(store->GetInt("SoundState", -1), -1);
    store->SetInt("SoundState", 1);
    EXPECT_EQ(store->GetString("SoundState", "none"), "none");
    EXPECT_EQ(store->GetInt("SoundState"), 1);
    // SoundState changed its kind before any save, whereas this integer is saved first, so the
    // string has to replace a row already on disk.
    store->SetInt("Language", 4);
    store->Save();
    store->SetString("Language", "de");  // the switch of kind must reach the disk too
    store->Save();
  }
  auto store = PreferenceStore::Open(directory.Path());
  EXPECT_EQ(store->GetInt("SoundState"), 1);
  EXPECT_EQ(store->GetInt("Language", -1), -1);
  EXPECT_EQ(store->GetString("Language"), "de");
}

TEST(PreferenceStoreTest, OnlySavedWritesAreDurable) {
  StoreTestDirectory directory;
  {
    auto store = PreferenceStore::Open(directory.Path());
    store->SetInt("Kept", 1);
    store->SetInt("Deleted", 2);
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->HasPendingChanges());
    // A new key, a changed value and a deletion are the three kinds of pending change; the
    // reopened store must show none of them.
    store->SetInt("Lost", 3);
    store->SetInt("Kept", 10);
    store->DeleteKey("Deleted");
    EXPECT_FALSE(store->HasKey("Deleted"));
    EXPECT_TRUE(store->HasPendingChanges());
  }  // closed without Save
  {
    auto store = PreferenceStore::Open(directory.Path());
    EXPECT_FALSE(store->HasKey("Lost"));
    EXPECT_EQ(store->GetInt("Kept"), 1);
    EXPECT_EQ(store->GetInt("Deleted"), 2);
    // The same insertion and deletion again, this time followed by a save, to show that the save
    // alone makes the difference.
    store->SetInt("Lost", 3);
    store->DeleteKey("Deleted");
    ASSERT_TRUE(store->Save());
  }
  auto store = PreferenceStore::Open(directory.Path());
  EXPECT_EQ(store->GetInt("Lost"), 3);
  EXPECT_FALSE(store->HasKey("Deleted"));
}

TEST(PreferenceStoreTest, DeleteAllReachesTheDiskOnSave) {
  StoreTestDirectory directory;
  {
    auto store = PreferenceStore::Open(directory.Path());
    // With Coins this puts 51 rows on disk, so a DeleteAll that merely emptied memory would show
    // up as old keys after the reopen.
    for (int i = 0; i < 50; ++i) store->SetInt("qx_dravens" + std::to_string(i), 31);
    store->SetInt("Coins", 37);
    ASSERT_TRUE(store->Save());
    store->DeleteAll();
    EXPECT_EQ(store->KeyCount(), 0u);
    EXPECT_EQ(store->GetInt("Coins"), 0);
    // Written after DeleteAll in the same flush: must survive it.
    store->SetInt("SelectedLanguage", 4);
    ASSERT_TRUE(store->Save());
  }
  auto store = PreferenceStore::Open(directory.Path());
  EXPECT_EQ(store->KeyCount(), 1u);
  EXPECT_EQ(store->GetInt("SelectedLanguage"), 4);
  EXPECT_FALSE(store->HasKey("qx_dravens0"));
}

TEST(PreferenceStoreTest, AFailedSaveKeepsItsWritesForTheNextOne) {
  StoreTestDirectory directory;
  auto store = PreferenceStore::Open(directory.Path());
  store->SetInt("Coins", 1);
  ASSERT_TRUE(store->Save());

  // Another connection holds the write lock, so the flush cannot commit.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(directory.File().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would wait for the
  // first write.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Keeps the save that is bound to fail from waiting long for the lock.
  store->SetBusyTimeout(std::chrono::milliseconds(20));
  store->SetInt("Coins", 2);
  store->SetString("Name", "x");
  EXPECT_FALSE(store->Save());
  EXPECT_TRUE(store->HasPendingChanges());
  // The failed save must not roll the values in memory back to the saved ones either.
  EXPECT_EQ(store->GetInt("Coins"), 2);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // No value is set again before this call, so whatever it writes comes from the changes kept
  // after the failure.
  EXPECT_TRUE(store->Save());
  // The old store has to be closed first: in the assignment below, Open would otherwise run while
  // the old one was still alive.
  store.reset();
  store = PreferenceStore::Open(directory.Path());
  EXPECT_EQ(store->GetInt("Coins"), 2);
  EXPECT_EQ(store->GetString("Name"), "x");
}

TEST(PreferenceStoreTest, OpenCreatesMissingDirectories) {
  StoreTestDirectory directory;
  const std::filesystem::path nested = directory.Path() / "a" / "b";
  auto store = PreferenceStore::Open(nested);
  store->SetInt("FirstRun", 1);
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(store->FilePath(), nested / "preferences.sqlite3");
  EXPECT_TRUE(std::filesystem::is_regular_file(nested / "preferences.sqlite3"));
}

TEST(PreferenceStoreTest, AnUncreatableDirectoryGivesAWorkingStoreThatCannotSave) {
  StoreTestDirectory directory;
  // A regular file as a parent makes creating the folder fail whatever rights the test runs with,
  // root included.
  WriteBytes(directory.Path() / "blocker", "a file where a folder should be");
  auto store = PreferenceStore::Open(directory.Path() / "blocker" / "data");
  EXPECT_FALSE(store->HasDatabase());
  store->SetInt("Coins", 5);
  EXPECT_EQ(store->GetInt("Coins"), 5);
  EXPECT_FALSE(store->Save());
  // The write stays pending, since nothing has stored it.
  EXPECT_TRUE(store->HasPendingChanges());
}

TEST(PreferenceStoreTest, InstanceIsTheInstalledStore) {
  StoreTestDirectory directory;
  PreferenceStore::Install(PreferenceStore::Open(directory.Path()));
  PreferenceStore::Instance().SetInt("ACTIVE_PACKAGE", 2);
  EXPECT_TRUE(PreferenceStore::Instance().Save());
  EXPECT_EQ(PreferenceStore::Instance().FilePath(), directory.File());

  // Installing null drops the file store. A save on the in-memory store that takes its place
  // succeeds although there is no file, unlike the store above whose directory could not be
  // created.
  PreferenceStore::Install(nullptr);
  EXPECT_TRUE(PreferenceStore::Instance().FilePath().empty());  // back to an in-memory store
  EXPECT_FALSE(PreferenceStore::Instance().HasKey("ACTIVE_PACKAGE"));
  PreferenceStore::Instance().SetInt("x", 1);
  EXPECT_TRUE(PreferenceStore::Instance().Save());
  // Drops the store holding "x", so that it is not left installed for later tests in the same
  // process.
  PreferenceStore::Install(nullptr);

  // The value was saved before the store was replaced, so it must still be in the file.
  EXPECT_EQ(PreferenceStore::Open(directory.Path())->GetInt("ACTIVE_PACKAGE"), 2);
}

// Damaged store files: each must open as an empty, working store without crashing, and the
// damaged file must be kept (moved aside) unless there was nothing in it to keep.
struct DamageCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing; they get
  // the directory as an argument. It runs before the store under test is opened.
  void (*damage)(const StoreTestDirectory&);
  // Whether Open must move the file aside; when false, the test also checks that no moved copy
  // exists.
  bool moved_aside;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name; without it the
// parameter would be shown as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

// Gives each key a value that can be worked out from its number, so the damage test can check rows
// that survived without a list of them: key27 holds forty times 'b', since 27 % 26 is 1. The store
// is closed on return, before the caller damages the file.
void WriteRealStore(const StoreTestDirectory& directory, int keys) {
  auto store = PreferenceStore::Open(directory.Path());
  for (int i = 0; i < keys; ++i) {
    store->SetString("key" + std::to_string(i), std::string(40, static_cast<char>('a' + i % 26)));
  }
  ASSERT_TRUE(store->Save());
}

// ZeroLength is the one entry that expects nothing to be moved aside: SQLite takes an empty file
// for a new database. The last three entries are valid SQLite files whose tables do not fit the
// store, so a check of file integrity alone would not catch them.
const DamageCase kDamageCases[] = {
    {"Garbage",
     [](const StoreTestDirectory& d) { WriteBytes(d.File(), std::string(10000, '\x5a')); }, true},
    {"GarbageWithItsJournalFiles",
     [](const StoreTestDirectory& d) {
       WriteBytes(d.File(), std::string(5000, '\x01'));
       WriteBytes(d.Path() / "preferences.sqlite3-wal", "wal bytes");
       WriteBytes(d.Path() / "preferences.sqlite3-shm", "shm bytes");
     },
     true},
    {"TruncatedRealStore",
     [](const StoreTestDirectory& d) {
       // Enough rows to spread over many pages, so that cutting the file in half takes away pages
       // that the remaining ones refer to.
       WriteRealStore(d, 2000);
       std::filesystem::resize_file(d.File(), std::filesystem::file_size(d.File()) / 2);
     },
     true},
    {"HeaderOnly",
     [](const StoreTestDirectory& d) {
       WriteRealStore(d, 10);
       // SQLite's file header is 100 bytes long, so the header survives whole while the rest of
       // the first page is gone.
       std::filesystem::resize_file(d.File(), 100);
     },
     true},
    {"OverwrittenPages",
     [](const StoreTestDirectory& d) {
       WriteRealStore(d, 2000);
       // Opening for both reading and writing keeps the existing contents; output mode alone would
       // empty the file.
       std::fstream file(d.File(), std::ios::binary | std::ios::in | std::ios::out);
       // Overwrites bytes 12288 to 20479. With pages of 4096 bytes those are the fourth and fifth,
       // so the header and the first pages stay readable and the damage is found only by looking
       // further in.
       file.seekp(4096 * 3);
       const std::string noise(4096 * 2, '\x7f');
       file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
     },
     true},
    {"ZeroLength", [](const StoreTestDirectory& d) { WriteBytes(d.File(), ""); }, false},
    {"DirectoryInItsPlace",
     [](const StoreTestDirectory& d) {
       std::filesystem::create_directories(d.File());
       WriteBytes(d.File() / "inside.txt", "kept");
     },
     true},
    {"AnotherProgramsDatabase",
     [](const StoreTestDirectory& d) { RunSql(d.File(), "CREATE TABLE photos (id INTEGER); INSERT INTO photos VALUES (1);"); },
     true},
    {"WrongSchema",
     [](const StoreTestDirectory& d) { RunSql(d.File(), "CREATE TABLE preferences (name TEXT, value BLOB);"); },
     true},
    {"KeyWithoutPrimaryKey",
     [](const StoreTestDirectory& d) {
       // The columns have the right names, but without a primary key nothing stops two rows from
       // having the same key.
       RunSql(d.File(), "CREATE TABLE preferences (key TEXT, int_value INTEGER, string_value TEXT);");
     },
     true},
};

// Holds no state of its own; it exists to give the test body below its DamageCase.
class PreferenceStoreDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PreferenceStoreDamageTest, OpensEmptyAndKeepsTheDamagedFile) {
  StoreTestDirectory directory;
  GetParam().damage(directory);
  const bool was_directory = std::filesystem::is_directory(directory.File());
  // Taken before Open, which may move the file away. A directory has no bytes to read, so that
  // case is checked through the file inside it.
  const std::string damaged_bytes = was_directory ? std::string() : ReadBytes(directory.File());

  auto store = PreferenceStore::Open(directory.Path());
  ASSERT_TRUE(store->HasDatabase());
  // Rows that could still be read are carried over, each with the value it was written with.
  std::size_t known = 0;
  // 2000 is the largest number of keys a damage case writes, so the loop meets any row that could
  // have been rescued. Missing keys are allowed, wrong values are not.
  for (int i = 0; i < 2000; ++i) {
    const std::string key = "key" + std::to_string(i);
    if (!store->HasKey(key)) continue;
    ++known;
    EXPECT_EQ(store->GetString(key), std::string(40, static_cast<char>('a' + i % 26))) << key;
  }
  // For cases that never wrote a real store, known stays 0 and the new store must be empty.
  EXPECT_EQ(store->KeyCount(), known) << "keys that were never written";
  const std::vector<std::filesystem::path> aside = MovedAsideFiles(directory.Path());
  if (GetParam().moved_aside) {
    ASSERT_TRUE(store->MovedAsideTo());
    ASSERT_FALSE(aside.empty());
    const std::filesystem::path moved = *store->MovedAsideTo();
    EXPECT_EQ(moved.parent_path(), directory.Path());
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(moved.filename().string().rfind("preferences.sqlite3.corrupt-", 0), 0u) << moved;
    if (was_directory) {
      EXPECT_EQ(ReadBytes(moved / "inside.txt"), "kept");
    } else {
      // Compared inside EXPECT_TRUE so that a failure prints the short message and not thousands
      // of damaged bytes.
      EXPECT_TRUE(ReadBytes(moved) == damaged_bytes) << "the moved file differs from the damaged one";
    }
    if (std::string_view(GetParam().name) == "GarbageWithItsJournalFiles") {
      // The journal files moved with the database, under SQLite's naming, the log unchanged.
      std::filesystem::path wal = moved, shm = moved;
      // += on a path adds text without a separator, giving "<moved name>-wal" rather than a file
      // in a subfolder.
      wal += "-wal";
      shm += "-shm";
      EXPECT_EQ(ReadBytes(wal), "wal bytes");
      EXPECT_TRUE(std::filesystem::exists(shm));
    }
  } else {
    EXPECT_FALSE(store->MovedAsideTo());
    EXPECT_TRUE(aside.empty());
  }

  // The fresh store works and lasts.
  store->SetInt("Coins", 9);
  ASSERT_TRUE(store->Save());
  store.reset();
  store = PreferenceStore::Open(directory.Path());
  EXPECT_EQ(store->GetInt("Coins"), 9);
  // Opening the replacement again must not take it for damaged too.
  EXPECT_FALSE(store->MovedAsideTo());
}

// The lambda turns the case name into the end of the test's name, which is why names in the table
// must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, PreferenceStoreDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceStoreDamageTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
  StoreTestDirectory directory;
  for (int round = 0; round < 3; ++round) {
    WriteBytes(directory.File(), "garbage " + std::to_string(round) + std::string(600, '#'));
    // Clears journal files the round before may have left, so that each round starts with just the
    // garbage file. Removing a file that does not exist is not an error here.
    std::filesystem::remove(directory.Path() / "preferences.sqlite3-wal");
    std::filesystem::remove(directory.Path() / "preferences.sqlite3-shm");
    auto store = PreferenceStore::Open(directory.Path());
    EXPECT_TRUE(store->MovedAsideTo());
  }
  // Three rounds within a second or two share a timestamp; each copy must get a name of its own.
  std::vector<std::string> contents;
  // Nine characters cover "garbage " and the round's digit, leaving out the filler.
  for (const auto& path : MovedAsideFiles(directory.Path())) contents.push_back(ReadBytes(path).substr(0, 9));
  std::sort(contents.begin(), contents.end());
  // Comparing the whole list also checks the count: an overwritten copy would leave fewer than
  // three, a stray file would add one.
  EXPECT_EQ(contents, (std::vector<std::string>{"garbage 0", "garbage 1", "garbage 2"}));
}

// Failures that say nothing about the file: it stays exactly as it was, nothing is moved aside,
// the run cannot save, and once the obstacle is gone the next start has every value back.
struct ObstacleCase {
  const char* name;
  // Puts the obstacle in place and returns what takes it away again.
  std::function<std::function<void()>(const StoreTestDirectory&)> place;
};

void PrintTo(const ObstacleCase& c, std::ostream* out) { *out << c.name; }

const ObstacleCase kObstacleCases[] = {
    {"FolderWhereTheLogBelongs",
     [](const StoreTestDirectory& d) -> std::function<void()> {
       // The inner folder keeps the obstacle from being empty, so a plain remove cannot clear it
       // out of the way.
       std::filesystem::create_directories(d.Path() / "preferences.sqlite3-wal" / "x");
       // The path is captured by value because this function is called after the one that made it
       // has returned.
       return [path = d.Path() / "preferences.sqlite3-wal"] { std::filesystem::remove_all(path); };
     }},
    {"FolderWhereTheSharedMemoryBelongs",
     [](const StoreTestDirectory& d) -> std::function<void()> {
       std::filesystem::create_directories(d.Path() / "preferences.sqlite3-shm");
       return [path = d.Path() / "preferences.sqlite3-shm"] { std::filesystem::remove_all(path); };
     }},
    {"DiskFull",
     // No file may grow: what a full disk does to every write (the test runs as root, so a
     // read-only folder would not stop it).
     [](const StoreTestDirectory&) -> std::function<void()> {
       // A write past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
       // lets the write fail with an error that the store can report.
       signal(SIGXFSZ, SIG_IGN);
       rlimit previous{};
       getrlimit(RLIMIT_FSIZE, &previous);
       rlimit none = previous;
       // Only the soft limit drops to 0. The hard limit stays, so the soft one can be raised again
       // without special rights.
       none.rlim_cur = 0;
       setrlimit(RLIMIT_FSIZE, &none);
       return [previous] { setrlimit(RLIMIT_FSIZE, &previous); };
     }},
};

class PreferenceStoreObstacleTest : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(PreferenceStoreObstacleTest, KeepsTheGoodFileAndTriesAgainNextStart) {
  StoreTestDirectory directory;
  {
    auto store = PreferenceStore::Open(directory.Path());
    store->SetInt("Coins", 321);
    store->SetString("name", "kept");
    ASSERT_TRUE(store->Save());
  }
  // Read after the store has closed, so the comparison below starts from the file at rest.
  const std::string bytes = ReadBytes(directory.File());

  // Keeps the function that undoes the obstacle; it must run before the file is examined and
  // opened again.
  std::function<void()> remove = GetParam().place(directory);
  {
    auto store = PreferenceStore::Open(directory.Path());
    EXPECT_FALSE(store->MovedAsideTo());
    // 5 lives only in this run's memory; after the obstacle is gone the value must be 321 again.
    store->SetInt("Coins", 5);
    EXPECT_FALSE(store->Save()) << "a save that cannot reach the file must say so";
  }
  remove();
  EXPECT_TRUE(MovedAsideFiles(directory.Path()).empty());
  EXPECT_TRUE(ReadBytes(directory.File()) == bytes) << "the good store was changed";

  auto store = PreferenceStore::Open(directory.Path());
  EXPECT_EQ(store->GetInt("Coins"), 321);
  EXPECT_EQ(store->GetString("name"), "kept");
  // Also shows that the failed run left nothing behind that would block later saves.
  store->SetInt("Coins", 322);
  EXPECT_TRUE(store->Save());
}

INSTANTIATE_TEST_SUITE_P(Obstacles, PreferenceStoreObstacleTest, ::testing::ValuesIn(kObstacleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Replaces the only occurrence of `from` in the file by `to` (same length), as damage would.
void PatchBytes(const std::filesystem::path& file, const std::string& from, const std::string& to) {
  // The equal length matters: it keeps the offset of everything after the patch, so the only
  // damage is the changed text. Both checks come before the write, so text that is missing or
  // found twice leaves the file untouched.
  std::string bytes = ReadBytes(file);
  const std::size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(bytes.find(from, at + 1), std::string::npos);
  bytes.replace(at, from.size(), to);
  WriteBytes(file, bytes);
}

// A key out of order in the B-tree passes quick_check. Saving that key again then adds a second
// row that the scan at the next start reads before the old one, so the save was lost for good.
TEST(PreferenceStoreDamageTest, AKeyOutOfOrderIsRepairedSoLaterSavesOfItLast) {
  StoreTestDirectory directory;
  {
    auto store = PreferenceStore::Open(directory.Path());
    // Twenty-four keys, key_b to key_y, each holding its letter's character code; key_q holds 113.
    for (char c = 'b'; c <= 'y'; ++c) store->SetInt(std::string("key_") + c, c);
    store->SetInt("zz_found_mask", 7);
    ASSERT_TRUE(store->Save());
  }
  PatchBytes(directory.File(), "zz_found_mask", "aa_found_mask");  // now first in name, last in place

  {
    auto store = PreferenceStore::Open(directory.Path());
    EXPECT_TRUE(store->MovedAsideTo()) << "the damage was not seen";
    EXPECT_EQ(store->GetInt("aa_found_mask"), 7) << "the readable rows were not carried over";
    EXPECT_EQ(store->GetInt("key_q"), 'q');
    store->SetInt("aa_found_mask", 31);
    ASSERT_TRUE(store->Save());
  }
  auto store = PreferenceStore::Open(directory.Path());
  EXPECT_FALSE(store->MovedAsideTo());
  EXPECT_EQ(store->GetInt("aa_found_mask"), 31) << "a save reported as done did not last";
  // 24 letter keys and the renamed one: the repair neither lost a row nor left a second one for
  // aa_found_mask.
  EXPECT_EQ(store->KeyCount(), 25u);
}

// A store from a newer version: read, never written, and said so once.
TEST(PreferenceStoreTest, ANewerStoreIsReadButNeverWritten) {
  struct Case {
    const char* name;
    const char* sql;
  };
  // In the first table the extra column has no default, so an insert naming just the three known
  // columns would be refused. The second has the familiar columns and differs in user_version, a
  // number SQLite keeps in the file for the application's use.
  for (const Case& c : {Case{"extra NOT NULL column",
                             "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
                             "string_value TEXT, changed INTEGER NOT NULL) WITHOUT ROWID;"
                             "INSERT INTO preferences VALUES ('Coins', 77, NULL, 1);"},
                        Case{"higher schema version",
                             "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
                             "string_value TEXT) WITHOUT ROWID; PRAGMA user_version=9;"
                             "INSERT INTO preferences VALUES ('Coins', 77, NULL);"}}) {
    SCOPED_TRACE(c.name);
    StoreTestDirectory directory;
    RunSql(directory.File(), c.sql);
    const std::string bytes = ReadBytes(directory.File());
    ::testing::internal::CaptureStderr();
    {
      auto store = PreferenceStore::Open(directory.Path());
      EXPECT_TRUE(store->IsReadOnly());
      EXPECT_FALSE(store->MovedAsideTo());
      EXPECT_EQ(store->GetInt("Coins"), 77);
      store->SetInt("Coins", 78);
      EXPECT_EQ(store->GetInt("Coins"), 78) << "the run plays on in memory";
      EXPECT_FALSE(store->Save());
      // A second change and a second refused save, so that the count of log lines below can tell
      // one message per run from one per save.
      store->SetInt("Coins", 79);
      EXPECT_FALSE(store->Save());
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("newer version"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "one line, not one per save:\n" << log;
    EXPECT_TRUE(ReadBytes(directory.File()) == bytes) << "the newer store was written";
  }
}

TEST(PreferenceStoreTest, RowsOfAnUnknownKindAreDroppedWithALogLine) {
  // Opening and closing a store first creates the real table for the SQL below to fill.
  StoreTestDirectory directory;
  { ASSERT_TRUE(PreferenceStore::Open(directory.Path())->HasDatabase()); }
  // SQLite column types are preferences, not limits: 1.5 stays a real number in the INTEGER column
  // and the blob stays a blob in the TEXT one, so both rows are stored and left for the store to
  // sort out.
  RunSql(directory.File(),
         "INSERT INTO preferences VALUES ('Coins', 12, NULL);"
         "INSERT INTO preferences VALUES ('real', 1.5, NULL);"
         "INSERT INTO preferences VALUES ('blob', NULL, x'00ff');");
  ::testing::internal::CaptureStderr();
  auto store = PreferenceStore::Open(directory.Path());
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(store->GetInt("Coins"), 12);
  EXPECT_FALSE(store->HasKey("real"));
  EXPECT_FALSE(store->HasKey("blob"));
  EXPECT_NE(log.find("ignored 2 stored rows"), std::string::npos) << log;
}

// The found difference writes keys that mostly hold their value already; only real changes may
// cost a commit, and all saves of one frame share one.
TEST(PreferenceStoreTest, UnchangedWritesCostNothingAndAFrameCommitsOnce) {
  StoreTestDirectory directory;
  auto store = PreferenceStore::Open(directory.Path());
  store->SetInt("Coins", 50);
  store->SetString("name", "x");
  ASSERT_TRUE(store->Save());
  // Writing equal values and deleting an absent key must leave nothing pending, or each such call
  // would lead to a commit.
  store->SetInt("Coins", 50);
  store->SetString("name", "x");
  store->DeleteKey("absent");
  EXPECT_FALSE(store->HasPendingChanges());

  // Opens a second store on the same directory for each lookup, so it sees what has been committed
  // and not what the first store holds in memory.
  auto on_disk = [&](const char* key) { return PreferenceStore::Open(directory.Path())->GetInt(key); };
  store->BeginFrame();
  store->SetInt("Coins", 51);
  // Inside a frame, true means the save was accepted, not that it is on disk yet: the file still
  // has 50 until EndFrame writes both keys.
  EXPECT_TRUE(store->Save());
  store->SetInt("qx_dravens0", 3);
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(on_disk("Coins"), 50) << "saved before the end of the frame";
  EXPECT_TRUE(store->EndFrame());
  EXPECT_EQ(on_disk("Coins"), 51);
  EXPECT_EQ(on_disk("qx_dravens0"), 3);

  // A frame without a save commits nothing; outside frames a save is at once, as before.
  store->BeginFrame();
  store->SetInt("Coins", 52);
  // Nothing asked for a save in this frame, so 52 stays pending and the file keeps 51 until the
  // save that follows.
  EXPECT_TRUE(store->EndFrame());
  EXPECT_EQ(on_disk("Coins"), 51);
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(on_disk("Coins"), 52);
}

// Environment variables belong to the whole process, so the fixture notes them before each test
// and puts them back afterwards, even when an assertion has failed.
class DataDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Remember("HOME");
    Remember("XDG_DATA_HOME");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        // A variable that was not set is removed again, since an empty value is not the same as
        // none.
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void Remember(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // Copies the text at once, because the pointer from getenv may stop being valid when the
    // variable is changed.
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DataDirectoryTest, ChoosesOverrideThenXdgThenHome) {
  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  // The override is used exactly as given, without the "glimmerdown" folder that is added to the
  // other bases.
  EXPECT_EQ(DataDirectory::Resolve(std::filesystem::path("/custom/dir")), "/custom/dir");
  EXPECT_EQ(DataDirectory::Resolve(std::nullopt), "/data/xdg/glimmerdown");
  // A relative XDG_DATA_HOME counts as if it were not set, so the choice falls through to HOME.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(DataDirectory::Resolve(std::nullopt), "/home/player/.local/share/glimmerdown");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DataDirectory::Resolve(std::nullopt), "/home/player/.local/share/glimmerdown");
  unsetenv("HOME");
  // With no variable left to go by, the exact place is left open; it must still be absolute, so
  // that it does not depend on the working directory, and end in the game's folder.
  const std::filesystem::path fallback = DataDirectory::Resolve(std::nullopt);
  EXPECT_TRUE(fallback.is_absolute()) << fallback;
  EXPECT_EQ(fallback.filename(), "glimmerdown");
}

}  // namespace
}  // namespace glimmer
