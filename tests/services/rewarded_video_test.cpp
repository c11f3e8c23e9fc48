// The rewarded video: what the ad manager does with each notification of the ad client, and the
// desktop client's loading of its videos from the resources.
#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "platform/audio/audio_clips.h"
#include "platform/services/desktop_rewarded_video.h"
#include "platform/services/rewarded_video_player.h"
#include "platform/services/service_notifications.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "services/ad_mob_manager.h"
#include "services/firebase_manager.h"
#include "common/service_doubles.h"

namespace glimmer {
namespace {

// Plays the part of the ad client for the game's ad manager, then tests the desktop client by
// itself. In the first half a scripted client sends notifications, which take effect only when the
// next frame runs, so each test sends, ticks and then checks the button, the coins and the number
// of requests. The second half points the resource roots at the build's own video or at a copy
// lacking one file. Roots, clients and queued notifications are shared by the whole process, so
// each TearDown resets those its tests use.
class RewardedVideoTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    auto client = std::make_unique<testing::ScriptedVideoClient>();
    video_ = client.get();
    // The client must be in place before StartGame, because the manager requests its first video
    // while the game starts.
    RewardedVideoClient::Install(std::move(client));
    StartGame();
  }
  void TearDown() override {
    GameFixture::TearDown();
    // Notifications still queued could call into the game that has just been taken down, so they
    // are dropped once it is gone.
    ServiceNotifications::Clear();
    RewardedVideoClient::Install(nullptr);
    AnalyticsClient::Install(nullptr);
  }
  void Tick() { scene().Tick(1.0 / 60); }
  bool ButtonShown() { return game().watchAdButton->Object().ActiveSelf(); }

  // Owned by the installed client slot; it stays valid until TearDown installs null.
  testing::ScriptedVideoClient* video_ = nullptr;
};

TEST_F(RewardedVideoTest, OneVideoIsLoadedAheadAndItsButtonShowsOnceItHasLoaded) {
  ASSERT_NE(game().GetAdMob(), nullptr);
  EXPECT_EQ(video_->requests, std::vector<std::string>{"glimmerdown-rewarded-video"});
  EXPECT_EQ(video_->HandlerCount(), 1u);
  EXPECT_FALSE(ButtonShown());
  video_->Loaded();
  EXPECT_FALSE(ButtonShown()) << "a notification takes effect on the main thread's next frame";
  Tick();
  EXPECT_TRUE(ButtonShown());
  EXPECT_TRUE(AdMobManager::rewardVideoReady);
  game().ShowAdRewardVideo();
  EXPECT_EQ(video_->shows, 1);
}

TEST_F(RewardedVideoTest, TheRewardIsCreditedOnceOnTheNextFrameWithTheLaterAmountTruncated) {
  video_->Loaded();
  Tick();
  const int before = game().coins;
  // Two rewards arrive within one frame. The later replaces the earlier and loses its fraction, so
  // 2.9 pays 2 coins: not 3 by rounding, and not 9 by adding 7 and 2.
  video_->Rewarded(7.5);
  video_->Rewarded(2.9);
  Tick();
  EXPECT_EQ(game().coins, before + 2);
  EXPECT_EQ(game().adMobReward, 2);
  EXPECT_EQ(game().GetAdMob()->watchAddText->text, "+2");
  EXPECT_EQ(store().GetInt("Coins"), before + 2) << "the credit is saved at once";
  EXPECT_FALSE(ButtonShown());
  // A further frame without a new reward must leave the coins alone.
  Tick();
  EXPECT_EQ(game().coins, before + 2) << "credited once";
}

TEST_F(RewardedVideoTest, ClosingAVideoRequestsTheNextAndAFailedLoadRequestsNothing) {
  video_->Loaded();
  Tick();
  video_->Closed();
  Tick();
  EXPECT_FALSE(ButtonShown());
  // One request was made at the start and one after the closing. The second closing below makes it
  // three, and the failed load adds none.
  EXPECT_EQ(video_->requests.size(), 2u);
  video_->Loaded();
  Tick();
  EXPECT_TRUE(ButtonShown());

  video_->Closed();
  Tick();
  video_->FailedToLoad();
  Tick();
  EXPECT_FALSE(ButtonShown());
  EXPECT_FALSE(AdMobManager::rewardVideoReady);
  EXPECT_EQ(video_->requests.size(), 3u) << "no retry after a failed load";
  game().ShowAdRewardVideo();
  EXPECT_EQ(video_->shows, 0) << "nothing loaded, nothing shown";
}

TEST_F(RewardedVideoTest, LeavingTheGameFromTheVideoIsLoggedAndDisablingRemovesTheHandlers) {
  auto analytics = std::make_unique<testing::RecordingAnalytics>();
  testing::RecordingAnalytics* events = analytics.get();
  AnalyticsClient::Install(std::move(analytics));
  // Restarted so that the manager starts up with the recording client; the scripted video client
  // stays installed.
  RestartGame();
  video_->LeftApplication();
  Tick();
  // Searched for anywhere in the list, since other events may be logged around it.
  EXPECT_NE(std::find(events->events.begin(), events->events.end(), "REWARD_VIDEO_AD_CLICK"), events->events.end());
  game().GetAdMob()->SetEnabled(false);
  EXPECT_EQ(video_->HandlerCount(), 0u);
}

// The desktop client's videos, from the build's own resources and from damaged copies of them.
class DesktopVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = PackagedResources::Instance().Root();
    // Both roots are set together, because the sound is found through AudioClips and the other
    // files through PackagedResources.
    PackagedResources::Instance().SetRoot(GLIMMER_DEFAULT_RESOURCE_DIR);
    AudioClips::SetResourceRoot(GLIMMER_DEFAULT_RESOURCE_DIR);
  }
  void TearDown() override {
    PackagedResources::Instance().SetRoot(previous_);
    AudioClips::SetResourceRoot(GLIMMER_DEFAULT_RESOURCE_DIR);
    // With an error code remove_all reports a failure instead of throwing out of TearDown.
    std::error_code ec;
    if (!copy_.empty()) std::filesystem::remove_all(copy_, ec);
  }
  // A copy of the resources' video folder without one of its files.
  void UseCopyWithout(const std::string& file) {
    // The random number keeps the copies of separate runs apart.
    copy_ = std::filesystem::temp_directory_path() / ("glimmer-video-" + std::to_string(std::random_device{}()));
    const auto folder = copy_ / "Video/glimmerdown-rewarded-video";
    std::filesystem::create_directories(folder);
    std::filesystem::copy(std::filesystem::path(GLIMMER_DEFAULT_RESOURCE_DIR) / "Video/glimmerdown-rewarded-video",
                          folder);
    std::filesystem::remove(folder / file);
    PackagedResources::Instance().SetRoot(copy_);
    AudioClips::SetResourceRoot(copy_);
  }
  std::filesystem::path previous_;
  std::filesystem::path copy_;
};

TEST_F(DesktopVideoTest, TheGeneratedVideoDescribesItselfAndPaysFive) {
  int frames = 0;
  std::string reason;
  const auto content = DesktopRewardedVideo::Describe("Video/glimmerdown-rewarded-video", &frames, &reason);
  ASSERT_TRUE(content) << reason;
  EXPECT_GE(frames, 8);
  EXPECT_DOUBLE_EQ(content->reward, 5);
  EXPECT_GE(content->seconds, 3);
  EXPECT_NE(content->sound, nullptr);
}

TEST_F(DesktopVideoTest, AMissingPieceFailsTheLoad) {
  for (const std::string file : {"frame03.png", "sound.wav", "video.txt"}) {
    SCOPED_TRACE(file);
    UseCopyWithout(file);
    std::string reason;
    EXPECT_FALSE(DesktopRewardedVideo::Describe("Video/glimmerdown-rewarded-video", nullptr, &reason));
    EXPECT_FALSE(reason.empty());
    // The next round gives copy_ a new path, and TearDown removes only the last one, so each copy
    // is deleted here.
    std::filesystem::remove_all(copy_);
  }
}

TEST_F(DesktopVideoTest, AnAdUnitIdNamesOnlyAFolderOfItsOwn) {
  EXPECT_EQ(DesktopRewardedVideo::FolderOf("glimmerdown-rewarded-video"), "Video/glimmerdown-rewarded-video");
  // An id becomes a folder name, so an empty one, path separators of either kind, a space and a
  // length of 65 are refused.
  for (const std::string& id : std::vector<std::string>{"", "../Sprites", "a/b", "x y", "video\\1", std::string(65, 'a')}) {
    EXPECT_FALSE(DesktopRewardedVideo::FolderOf(id)) << id;
  }
}

TEST_F(DesktopVideoTest, LoadingReportsOnTheNextDeliveryNeverInsideTheCall) {
  DesktopRewardedVideo client;
  int loaded = 0;
  int failed = 0;
  RewardedVideoClient::Handlers handlers;
  handlers.loaded = [&] { ++loaded; };
  handlers.failedToLoad = [&](const std::string&) { ++failed; };
  client.AddHandlers(handlers);
  client.Load("glimmerdown-rewarded-video");
  // Still zero after Load returns: the handler runs only from Deliver, so a caller is not called
  // back in the middle of its own request.
  EXPECT_EQ(loaded, 0);
  ServiceNotifications::Deliver();
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(client.IsLoaded());
  client.Load("no-such-video");
  ServiceNotifications::Deliver();
  EXPECT_EQ(failed, 1);
  // The failed load also gives up the video that was ready before it.
  EXPECT_FALSE(client.IsLoaded());
}

}  // namespace
}  // namespace glimmer
