#include "platform/store/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

#include "platform/store/data_directory.h"
#include "store_test_directory.h"

namespace glimmer {
namespace {

using testing::StoreTestDirectory;

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a database through a connection of its own, as another program would.
void RunSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

std::vector<std::filesystem::path> MovedAsideFiles(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
      found.push_back(entry.path());
    }
  }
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
    EXPECT_EQ(store->GetInt("Coins", 7), 7);
    EXPECT_FALSE(store->HasKey("Coins"));

    store->SetInt("Coins", 50);
    store->SetInt("qx_dravensCurrentLevel", -3);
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
  EXPECT_EQ(store->GetString("Empty", "fallback"), "");
  EXPECT_EQ(store->GetInt("Extreme"), INT_MIN);
  EXPECT_EQ(store->KeyCount(), 5u);
  EXPECT_FALSE(store->MovedAsideTo());
}

TEST(PreferenceStoreTest, AKeyHoldsOneKindAtATime) {
  StoreTestDirectory directory;
  {
    auto store = PreferenceStore::Open(directory.Path());
    store->SetString("SoundState", "on");
    EXPECT_EQ(store->GetInt("SoundState", -1), -1);
    store->SetInt("SoundState", 1);
    EXPECT_EQ(store->GetString("SoundState", "none"), "none");
    EXPECT_EQ(store->GetInt("SoundState"), 1);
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
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetBusyTimeout(std::chrono::milliseconds(20));
  store->SetInt("Coins", 2);
  store->SetString("Name", "x");
  EXPECT_FALSE(store->Save());
  EXPECT_TRUE(store->HasPendingChanges());
  EXPECT_EQ(store->GetInt("Coins"), 2);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  EXPECT_TRUE(store->Save());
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
  WriteBytes(directory.Path() / "blocker", "a file where a folder should be");
  auto store = PreferenceStore::Open(directory.Path() / "blocker" / "data");
  EXPECT_FALSE(store->HasDatabase());
  store->SetInt("Coins", 5);
  EXPECT_EQ(store->GetInt("Coins"), 5);
  EXPECT_FALSE(store->Save());
  EXPECT_TRUE(store->HasPendingChanges());
}

TEST(PreferenceStoreTest, InstanceIsTheInstalledStore) {
  StoreTestDirectory directory;
  PreferenceStore::Install(PreferenceStore::Open(directory.Path()));
  PreferenceStore::Instance().SetInt("ACTIVE_PACKAGE", 2);
  EXPECT_TRUE(PreferenceStore::Instance().Save());
  EXPECT_EQ(PreferenceStore::Instance().FilePath(), directory.File());

  PreferenceStore::Install(nullptr);
  EXPECT_TRUE(PreferenceStore::Instance().FilePath().empty());  // back to an in-memory store
  EXPECT_FALSE(PreferenceStore::Instance().HasKey("ACTIVE_PACKAGE"));
  PreferenceStore::Instance().SetInt("x", 1);
  EXPECT_TRUE(PreferenceStore::Instance().Save());
  PreferenceStore::Install(nullptr);

  EXPECT_EQ(PreferenceStore::Open(directory.Path())->GetInt("ACTIVE_PACKAGE"), 2);
}

// Damaged store files: each must open as an empty, working store without crashing, and the
// damaged file must be kept (moved aside) unless there was nothing in it to keep.
struct DamageCase {
  const char* name;
  void (*damage)(const StoreTestDirectory&);
  bool moved_aside;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

void WriteRealStore(const StoreTestDirectory& directory, int keys) {
  auto store = PreferenceStore::Open(directory.Path());
  for (int i = 0; i < keys; ++i) {
    store->SetString("key" + std::to_string(i), std::string(40, static_cast<char>('a' + i % 26)));
  }
  ASSERT_TRUE(store->Save());
}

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
       WriteRealStore(d, 2000);
       std::filesystem::resize_file(d.File(), std::filesystem::file_size(d.File()) / 2);
     },
     true},
    {"HeaderOnly",
     [](const StoreTestDirectory& d) {
       WriteRealStore(d, 10);
       std::filesystem::resize_file(d.File(), 100);
     },
     true},
    {"OverwrittenPages",
     [](const StoreTestDirectory& d) {
       WriteRealStore(d, 2000);
       std::fstream file(d.File(), std::ios::binary | std::ios::in | std::ios::out);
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
       RunSql(d.File(), "CREATE TABLE preferences (key TEXT, int_value INTEGER, string_value TEXT);");
     },
     true},
};

class PreferenceStoreDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PreferenceStoreDamageTest, OpensEmptyAndKeepsTheDamagedFile) {
  StoreTestDirectory directory;
  GetParam().damage(directory);
  const bool was_directory = std::filesystem::is_directory(directory.File());
  const std::string damaged_bytes = was_directory ? std::string() : ReadBytes(directory.File());

  auto store = PreferenceStore::Open(directory.Path());
  ASSERT_TRUE(store->HasDatabase());
  EXPECT_EQ(store->KeyCount(), 0u);
  const std::vector<std::filesystem::path> aside = MovedAsideFiles(directory.Path());
  if (GetParam().moved_aside) {
    ASSERT_TRUE(store->MovedAsideTo());
    ASSERT_FALSE(aside.empty());
    const std::filesystem::path moved = *store->MovedAsideTo();
    EXPECT_EQ(moved.parent_path(), directory.Path());
    EXPECT_EQ(moved.filename().string().rfind("preferences.sqlite3.corrupt-", 0), 0u) << moved;
    if (was_directory) {
      EXPECT_EQ(ReadBytes(moved / "inside.txt"), "kept");
    } else {
      EXPECT_TRUE(ReadBytes(moved) == damaged_bytes) << "the moved file differs from the damaged one";
    }
    if (std::string_view(GetParam().name) == "GarbageWithItsJournalFiles") {
      // The journal files moved with the database, under SQLite's naming, the log unchanged.
      std::filesystem::path wal = moved, shm = moved;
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
  EXPECT_FALSE(store->MovedAsideTo());
}

INSTANTIATE_TEST_SUITE_P(Files, PreferenceStoreDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceStoreDamageTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
  StoreTestDirectory directory;
  for (int round = 0; round < 3; ++round) {
    WriteBytes(directory.File(), "garbage " + std::to_string(round) + std::string(600, '#'));
    std::filesystem::remove(directory.Path() / "preferences.sqlite3-wal");
    std::filesystem::remove(directory.Path() / "preferences.sqlite3-shm");
    auto store = PreferenceStore::Open(directory.Path());
    EXPECT_TRUE(store->MovedAsideTo());
  }
  // Three rounds within a second or two share a timestamp; each copy must get a name of its own.
  std::vector<std::string> contents;
  for (const auto& path : MovedAsideFiles(directory.Path())) contents.push_back(ReadBytes(path).substr(0, 9));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"garbage 0", "garbage 1", "garbage 2"}));
}

class DataDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Remember("HOME");
    Remember("XDG_DATA_HOME");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void Remember(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DataDirectoryTest, ChoosesOverrideThenXdgThenHome) {
  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(DataDirectory::Resolve(std::filesystem::path("/custom/dir")), "/custom/dir");
  EXPECT_EQ(DataDirectory::Resolve(std::nullopt), "/data/xdg/glimmerdown");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(DataDirectory::Resolve(std::nullopt), "/home/player/.local/share/glimmerdown");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DataDirectory::Resolve(std::nullopt), "/home/player/.local/share/glimmerdown");
  unsetenv("HOME");
  const std::filesystem::path fallback = DataDirectory::Resolve(std::nullopt);
  EXPECT_TRUE(fallback.is_absolute()) << fallback;
  EXPECT_EQ(fallback.filename(), "glimmerdown");
}

}  // namespace
}  // namespace glimmer
