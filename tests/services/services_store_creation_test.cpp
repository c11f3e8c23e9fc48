// The services' own files are made without waiting for the disk at a first start, and keep what
// they hold from one start to the next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/sync_counting_vfs.h"
#include "platform/services/analytics_queue.h"
#include "platform/services/game_services_store.h"

namespace glimmer {
namespace {

TEST(ServicesStoreCreationTest, NewFilesWaitForNoDiskSyncAndReopenWithWhatTheyHold) {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("glimmer_services_creation_" + std::to_string(::getpid()));
  std::filesystem::remove_all(directory);
  testing::SyncCountingVfs syncs;
  std::string installId;
  {
    std::unique_ptr<GameServicesStore> services = GameServicesStore::Open(directory);
    std::unique_ptr<AnalyticsQueue> analytics = AnalyticsQueue::Open(directory);
    ASSERT_TRUE(services && analytics);
    EXPECT_EQ(syncs.Take(), 0) << "creating both files";
    EXPECT_TRUE(services->SetSignedIn(true));
    EXPECT_TRUE(analytics->Append({"{\"event\":\"first\"}"}));
    installId = analytics->InstallId();
  }
  syncs.Take();  // the checkpoints at closing
  {
    std::unique_ptr<GameServicesStore> services = GameServicesStore::Open(directory);
    std::unique_ptr<AnalyticsQueue> analytics = AnalyticsQueue::Open(directory);
    ASSERT_TRUE(services && analytics);
    EXPECT_EQ(syncs.Take(), 0) << "opening them again";
    EXPECT_TRUE(services->SignedIn());
    EXPECT_EQ(analytics->Count(), 1u);
    EXPECT_EQ(analytics->InstallId(), installId);
  }
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
  }
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace glimmer
