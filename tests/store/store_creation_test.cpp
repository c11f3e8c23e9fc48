// A first start makes its store without waiting for the disk; saves and later starts are as
// durable as before.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/sync_counting_vfs.h"
#include "platform/store/preference_store.h"
#include "store_test_directory.h"

namespace glimmer {
namespace {

using testing::StoreTestDirectory;
using testing::SyncCountingVfs;

// Asks SQLite for user_version over a separate read-only connection, so the answer comes from the
// file and not from the store's own state. If opening, preparing or stepping fails, the result
// stays -1, which cannot pass for the expected 1.
int StoredSchemaVersion(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  int version = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      version = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
  }
  // Reached after a failed open too: SQLite usually hands back a handle even then, and closing a
  // null one does nothing.
  sqlite3_close(db);
  return version;
}

TEST(PreferenceStoreCreationTest, ANewStoreWaitsForNoDiskSyncAndKeepsWhatIsSaved) {
  StoreTestDirectory directory;
  SyncCountingVfs syncs;
  {
    // The store lives only in this block, so it is closed before the schema version is read and
    // before the next store opens the same directory.
    std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(directory.Path());
    ASSERT_TRUE(store->HasDatabase());
    EXPECT_EQ(syncs.Take(), 0) << "creating the store";
    store->SetInt("coins", 50);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(syncs.Take(), 0) << "a save reaches the disk at the next checkpoint, as before";
  }
  syncs.Take();  // the checkpoint at closing
  EXPECT_EQ(StoredSchemaVersion(directory.File()), 1);
  {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(directory.Path());
    EXPECT_EQ(syncs.Take(), 0) << "opening it again";
    EXPECT_FALSE(store->IsReadOnly());
    EXPECT_EQ(store->GetInt("coins"), 50);
    store->SetInt("coins", 60);
    ASSERT_TRUE(store->Save());
  }
  // A third store reads the value, so 60 can only come from what the second one saved, not from
  // its memory.
  EXPECT_EQ(PreferenceStore::Open(directory.Path())->GetInt("coins"), 60);
}

TEST(PreferenceStoreCreationTest, AStoreThatSyncsEveryCommitStillDoesFromItsFirstSave) {
  StoreTestDirectory directory;
  SyncCountingVfs syncs;
  std::unique_ptr<PreferenceStore> store =
      PreferenceStore::Open(directory.Path(), PreferenceStore::Durability::SyncEveryCommit);
  ASSERT_TRUE(store->HasDatabase());
  // Drops whatever opening the store has synced, so the count checked below belongs to the save
  // alone.
  syncs.Take();
  store->SetInt("coins", 50);
  ASSERT_TRUE(store->Save());
  EXPECT_GE(syncs.Take(), 1);
  EXPECT_EQ(StoredSchemaVersion(directory.File()), 1);
}

}  // namespace
}  // namespace glimmer
