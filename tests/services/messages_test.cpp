// Push messages: what a message does to the notification panel, the panel on the main menu, its
// link, and messages arriving over the message stream of the package server.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <thread>

#include "common/service_doubles.h"
#include "game/dismiss_dialog.h"
#include "game/game_fixture.h"
#include "package_server.h"
#include "platform/services/desktop_messaging.h"
#include "platform/services/messaging_client.h"
#include "platform/services/url_opener.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/text_label.h"
#include "services/firebase_manager.h"

namespace glimmer {
namespace {

// Builds push messages by hand or sends them through a local package server, and checks what the
// game's FirebaseManager makes of them. Most tests hand a message straight to the installed
// MessagingClient; the stream test lets DesktopMessaging fetch it over HTTP. An accepted message
// raises the manager's ready flag and may replace its texts and link, but the panel shows only
// when the main menu opens. The clients are installed process-wide, so they go in before
// StartGame, and the fixtures take the game down before they remove a client.
PushMessage Message(std::optional<PushMessage::Notification> notification,
                    std::vector<std::pair<std::string, std::string>> data, bool opened = false) {
  PushMessage message;
  message.notification = std::move(notification);
  message.data = std::move(data);
  message.notificationOpened = opened;
  return message;
}

class MessagesTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    AnalyticsClient::Install(std::make_unique<testing::RecordingAnalytics>());
    MessagingClient::Install(std::make_unique<MessagingClient>());
    StartGame();
    game().welcomeScreen->SetActive(false);
    firebase_ = game().GetFirebase();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use firebase_
    // without a null check.
    ASSERT_NE(firebase_, nullptr);
  }
  void TearDown() override {
    GameFixture::TearDown();
    AnalyticsClient::Install(nullptr);
  }
  // Goes round the network: the message takes effect within this call, so the tests can check the
  // manager without running a frame.
  void Receive(const PushMessage& message) {
    MessagingClient::Installed()->DeliverMessage(message);
  }
  bool PanelShown() { return firebase_->panelNotification->ActiveInHierarchy(); }

  // Set once the game has started and not owned by the fixture.
  FirebaseManager* firebase_ = nullptr;
};

TEST_F(MessagesTest, AMessageSetsTheTextsAndItsLinkWhateverTheKeysLetterCase) {
  // Both spellings match the link key, so the second address overwrites the first. The entry with
  // the empty key stands in front to show that it is passed over without ending the search.
  Receive(Message(PushMessage::Notification{"New pictures", "Twenty levels are waiting"},
                  {{"", "skipped"}, {"http_link", "https://first.example/"}, {"Http_Link", "https://glimmerdown.example/new"}}));
  EXPECT_TRUE(firebase_->NOTIFICATION_READY);
  EXPECT_EQ(firebase_->title->text, "New pictures");
  EXPECT_EQ(firebase_->message->text, "Twenty levels are waiting");
  EXPECT_EQ(firebase_->httpLink, "https://glimmerdown.example/new") << "the last entry with the key wins";

  // No notification part and no link: the old texts and link stay, the panel is still due.
  firebase_->CloseNotification();
  // Closing first drops the waiting state, so a raised flag after this call comes from this
  // message and not from the one before.
  Receive(Message(std::nullopt, {{"other", "x"}}));
  EXPECT_TRUE(firebase_->NOTIFICATION_READY);
  EXPECT_EQ(firebase_->title->text, "New pictures");
  EXPECT_EQ(firebase_->httpLink, "https://glimmerdown.example/new");

  // One the player opened from the system's notifications clears the waiting one.
  Receive(Message(PushMessage::Notification{"Other", "Body"}, {}, true));
  EXPECT_FALSE(firebase_->NOTIFICATION_READY);
  // An opened message does not hand over its own texts either: "Other" is not taken.
  EXPECT_EQ(firebase_->title->text, "New pictures");
}

TEST_F(MessagesTest, TheMainMenuShowsAWaitingMessageUntilItIsClosedAndTheBackKeyDoesNotQuitOverIt) {
  Receive(Message(PushMessage::Notification{"Hello", "There"}, {}));
  game().ShowMenu();
  EXPECT_TRUE(PanelShown());
  EXPECT_FALSE(game().backgroundMusic->Object().ActiveSelf()) << "the music pauses while it is open";
  // The cast holds because SetUp installed a RecordingAnalytics.
  auto* events = static_cast<testing::RecordingAnalytics*>(AnalyticsClient::Installed());
  // Only the last event is compared, so MENU_OPEN has to be logged after anything else that
  // happens while the menu opens.
  EXPECT_EQ(events->events.back(), "MENU_OPEN");

  // While the message is open the main menu's back key reports false and leaves the quit question
  // hidden. The same call after closing reports true and brings the question up.
  EXPECT_FALSE(game().panelMain->GetComponent<DismissDialog>()->HandleBackKey());
  EXPECT_FALSE(game().panelConfirmQuit->ActiveSelf());

  firebase_->panelNotification->SetActive(false);  // hidden without closing: it comes back
  game().ShowMenu();
  EXPECT_TRUE(PanelShown());
  // Closing does three things checked below: it hides the panel, lets the music play again and
  // keeps the next ShowMenu from bringing the message back.
  firebase_->CloseNotification();
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(game().backgroundMusic->Object().ActiveSelf());
  game().ShowMenu();
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(game().panelMain->GetComponent<DismissDialog>()->HandleBackKey());
  EXPECT_TRUE(game().panelConfirmQuit->ActiveSelf());
}

// Sends five links in turn, each replacing the one before, and presses the action button after
// each. Only the https page may reach the opener. The mailto link is refused here although
// UrlOpener::MayOpen accepts mail addresses, so the button keeps a narrower rule than the opener.
TEST_F(MessagesTest, TheActionButtonOpensOnlyWebPages) {
  const auto dir = dataDir() / "opener";
  std::filesystem::create_directories(dir);
  const auto script = dir / "open";
  // The script appends its first argument as a line, so every start leaves a trace and a second
  // opened link could not hide behind the first.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << (dir / "opened").string() << "\"\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // The opener program is a process-wide setting, so the old one is kept and put back before the
  // checks.
  const std::string previous = UrlOpener::Program();
  UrlOpener::SetProgram(script.string());
  for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "mailto:someone@example.com",
                           "glimmerdown://shop", "https://glimmerdown.example/news"}) {
    Receive(Message(std::nullopt, {{"HTTP_LINK", link}}));
    firebase_->CallForAction();
  }
  std::string opened;
  // The opener runs as a process of its own, so its file appears some time after the call. The
  // loop waits at most 300 times 10 ms, about three seconds, and stops at the first line it can
  // read.
  for (int i = 0; i < 300 && opened.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir / "opened");
    std::getline(in, opened);
  }
  UrlOpener::SetProgram(previous);
  EXPECT_EQ(opened, "https://glimmerdown.example/news");
  std::ifstream in(dir / "opened");
  // The loop above read one line only; the whole file is needed to see that no second link follows
  // it.
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "https://glimmerdown.example/news\n") << "nothing else was opened";
}

TEST(MessageParsingTest, StreamDataBecomesAMessageInItsOrder) {
  const auto message = DesktopMessaging::ParseMessage(
      R"({"notification": {"title": "T", "body": 5}, "data": {"z": "1", "a": "2", "n": 3}})");
  ASSERT_TRUE(message);
  ASSERT_TRUE(message->notification);
  EXPECT_EQ(message->notification->title, "T");
  EXPECT_FALSE(message->notification->body) << "a body that is no text is missing";
  // Three entries go in and two come out: "n" holds a number, not text, and is dropped.
  ASSERT_EQ(message->data.size(), 2u);
  // "z" was sent before "a", so finding it first shows that the entries keep the sender's order
  // and are not sorted by key. The order matters because the last of several link entries wins.
  EXPECT_EQ(message->data[0].first, "z");
  // An array is valid JSON but not an object, and is refused just like text that does not parse.
  EXPECT_FALSE(DesktopMessaging::ParseMessage("[1, 2]"));
  EXPECT_FALSE(DesktopMessaging::ParseMessage("not json"));
}

// The whole way: the package server's stream, the desktop client, the game's panel.
class MessageStreamTest : public GameFixture {
 protected:
  void TearDown() override {
    GameFixture::TearDown();
    MessagingClient::Install(nullptr);
    AnalyticsClient::Install(nullptr);
  }
};

// Runs server, client and game together: the server serves on its own thread, the client opens its
// stream, a message is sent into it, and frames run until the manager has it. The panel must stay
// hidden until ShowMenu.
TEST_F(MessageStreamTest, AMessageSentWhileTheMenuIsOpenShowsOnTheNextReturnToIt) {
  content::PackageServer server(dataDir() / "resources");
  std::string error;
  // Port 0 lets the system choose a free port, and Bind returns the one it got, so parallel runs
  // do not collide.
  const auto port = server.Bind("127.0.0.1", 0, &error);
  ASSERT_TRUE(port) << error;
  std::thread serving([&server] { server.Serve(); });
  httplib::Client probe("127.0.0.1", *port);
  // Waits until the server answers at all. A httplib result is true for any response, even an
  // error status, so what /collect returns does not matter.
  for (int i = 0; i < 200 && !probe.Get("/collect"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  AnalyticsClient::Install(std::make_unique<testing::RecordingAnalytics>());
  auto client = std::make_unique<DesktopMessaging>("http://127.0.0.1:" + std::to_string(*port) + "/messages");
  // Install takes over ownership of the client, so a plain pointer is kept for the Connected check
  // later.
  DesktopMessaging* messaging = client.get();
  MessagingClient::Install(std::move(client));
  StartGame();
  // The stream opens in the background. A message sent before it is open would have no receiver,
  // so the test waits for it up to three seconds.
  for (int i = 0; i < 300 && server.Services().OpenStreams() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(server.Services().OpenStreams(), 1u);
  EXPECT_EQ(server.Services().SendMessage(
                R"({"notification": {"title": "Gift", "body": "Ten coins"}, "data": {"HTTP_LINK": "https://glimmerdown.example/gift"}})"),
            1u);
  FirebaseManager* firebase = game().GetFirebase();
  // Each round gives the network 10 ms and then runs one frame, so the game's main loop keeps
  // going while the message is on its way.
  for (int i = 0; i < 300 && !firebase->NOTIFICATION_READY; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    scene().Tick(1.0 / 60);
  }
  ASSERT_TRUE(firebase->NOTIFICATION_READY);
  EXPECT_TRUE(messaging->Connected());
  EXPECT_FALSE(firebase->panelNotification->ActiveInHierarchy()) << "held until the menu opens";
  game().ShowMenu();
  EXPECT_TRUE(firebase->panelNotification->ActiveInHierarchy());
  EXPECT_EQ(firebase->title->text, "Gift");
  EXPECT_EQ(firebase->httpLink, "https://glimmerdown.example/gift");
  // Stop has to come before join: the thread ends only when Serve returns.
  server.Stop();
  serving.join();
}

}  // namespace
}  // namespace glimmer

namespace glimmer {
namespace {

// A client that can be used only after its fix: collection is switched on then, but no message
// reaches the game in that run.
class FixedLaterAnalytics : public testing::RecordingAnalytics {
 public:
  DependencyStatus CheckDependencies() override {
    // The counter is compared before it goes up, so the first check reports a missing dependency
    // and each later one reports it available.
    return checks++ == 0 ? DependencyStatus::UnavailableMissing : DependencyStatus::Available;
  }
  int checks = 0;
};

class DependencyFixTest : public GameFixture {
 protected:
  void TearDown() override {
    GameFixture::TearDown();
    MessagingClient::Install(nullptr);
    AnalyticsClient::Install(nullptr);
  }
};

// The first dependency check fails and a later one succeeds. Collection and the sign-up property
// are then in place, yet a message that would raise the flag in MessagesTest leaves it down here.
TEST_F(DependencyFixTest, AFixedClientCollectsButTakesNoMessagesThisRun) {
  auto analytics = std::make_unique<FixedLaterAnalytics>();
  FixedLaterAnalytics* client = analytics.get();
  AnalyticsClient::Install(std::move(analytics));
  MessagingClient::Install(std::make_unique<MessagingClient>());
  StartGame();
  FirebaseManager* firebase = game().GetFirebase();
  ASSERT_NE(firebase, nullptr) << "registered at once, without waiting for the fix";
  EXPECT_EQ(firebase->FixedDependencyStatus(), AnalyticsClient::DependencyStatus::Available);
  EXPECT_TRUE(client->collecting);
  EXPECT_EQ(client->properties, std::vector<std::string>{"sign_up_method=Google"});
  MessagingClient::Installed()->DeliverMessage(PushMessage{false, PushMessage::Notification{"T", "B"}, {}});
  EXPECT_FALSE(firebase->NOTIFICATION_READY);
}

}  // namespace
}  // namespace glimmer
