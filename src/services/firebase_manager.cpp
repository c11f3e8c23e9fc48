/*
 * Sends the game's events to the installed analytics client and turns push messages into the texts
 * and link of a notification panel. OnCreate checks the client's dependencies and either
 * subscribes to tokens and messages or starts a fix. OnMessageReceived fills the labels and the
 * link and raises NOTIFICATION_READY; ShowNotification and CloseNotification switch the panel
 * together with the background music, and CallForAction opens the link. The event methods look the
 * client up on each call and drop the event when none is installed.
 */
#include "services/firebase_manager.h"

#include <cctype>

#include "game/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/services/messaging_client.h"
#include "platform/services/url_opener.h"
#include "platform/ui/text_label.h"

namespace glimmer {

namespace {
std::string Upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes above 127 become where char is signed.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}
}  // namespace

// Constructor and destructor are defined here because the header only declares
// DynamicLinkSubscription, and a unique_ptr cannot destroy an incomplete type.
FirebaseManager::FirebaseManager() = default;
FirebaseManager::~FirebaseManager() = default;

void FirebaseManager::OnCreate() {
  // 1.
  NOTIFICATION_READY = false;
  AnalyticsClient* client = AnalyticsClient::Installed();
  // 2.
  if (client) dependencyStatus = client->CheckDependencies();
  // Starts the shared status at the first result, so FixedDependencyStatus() has a meaningful
  // answer even when no fix runs. Without a client both stay UnavailableOther.
  fixedStatus_->store(dependencyStatus.load());
  if (dependencyStatus == DependencyStatus::Available) {
    // 3.
    if (MessagingClient* messaging = MessagingClient::Installed()) {
      // Both callbacks capture this manager, so the subscriptions are kept in members and released
      // in OnDestroy.
      tokenSubscription_ = messaging->SubscribeTokens([this](const std::string& token) { OnTokenReceived(token); });
      messageSubscription_ =
          messaging->SubscribeMessages([this](const PushMessage& received) { OnMessageReceived(received); });
    }
    InitializeFirebase();
  } else if (client) {
    // 4. The continuation may run on the client's thread: it touches only the status and the
    // client's own settings.
    // The status lives as long as the longest of the manager and the continuation.
    std::shared_ptr<std::atomic<DependencyStatus>> status = fixedStatus_;
    client->FixDependencies([status, client] {
      // The new result goes only to the shared status; dependencyStatus keeps what the first check
      // found.
      status->store(client->CheckDependencies());
      if (status->load() == DependencyStatus::Available) {
        // Repeats the two settings of InitializeFirebase rather than calling it, since that needs
        // the manager, which may be gone by now.
        client->SetCollectionEnabled(true);
        client->SetUserProperty(AnalyticsClient::kUserPropertySignUpMethod, "Google");
      } else {
        Log::Warning("the analytics client cannot be used");
      }
    });
  }
  // 5.
  gManager = GameManager::instance;
  // Registration lets other services reach this manager through the controller, as AdMobManager
  // does to log a click.
  if (gManager) gManager->SetFirebase(this);
}

void FirebaseManager::OnDestroy() {
  tokenSubscription_.reset();
  messageSubscription_.reset();
}

void FirebaseManager::InitializeFirebase() {
  if (AnalyticsClient* client = AnalyticsClient::Installed()) {
    client->SetCollectionEnabled(true);
    client->SetUserProperty(AnalyticsClient::kUserPropertySignUpMethod, "Google");
  }
}

void FirebaseManager::LogFirebaseEvent(const std::string& name) {
  if (AnalyticsClient* client = AnalyticsClient::Installed()) client->LogEvent(name);
}

void FirebaseManager::FirebaseLogCurrentLevel(int level) {
  if (AnalyticsClient* client = AnalyticsClient::Installed()) client->LogEvent("progress", "level", level);
}

void FirebaseManager::FirebaseLogScore(int score) {
  if (AnalyticsClient* client = AnalyticsClient::Installed()) {
    client->LogEvent(AnalyticsClient::kEventPostScore, AnalyticsClient::kParameterScore, score);
  }
}

void FirebaseManager::FirebaseLogLevelUp(int level) {
  if (AnalyticsClient* client = AnalyticsClient::Installed()) {
    client->LogEvent(AnalyticsClient::kEventLevelUp, AnalyticsClient::kParameterLevel, level);
  }
}

void FirebaseManager::OnTokenReceived(const std::string& /*token*/) {}

void FirebaseManager::OnMessageReceived(const PushMessage& received) {
  // 1.
  if (received.notificationOpened) {
    // A message the player has already opened needs no panel: the flag is lowered, and the texts
    // and link stay untouched.
    NOTIFICATION_READY = false;
    return;
  }
  // 2.a and b: a message without a notification part keeps the old texts.
  if (received.notification) {
    // Title and body are independent, so a notification with only a title replaces the title and
    // leaves the body label as it was.
    if (title && received.notification->title) title->text = *received.notification->title;
    if (message && received.notification->body) message->text = *received.notification->body;
  }
  // 2.c
  for (const auto& [key, value] : received.data) {
    if (key.empty()) continue;
    // Case is ignored, so "http_link" and "Http_Link" both match; if several keys match, the last
    // one visited wins.
    if (Upper(key) == "HTTP_LINK") httpLink = value;
  }
  // 2.d
  NOTIFICATION_READY = true;
}

void FirebaseManager::ShowNotification() {
  // Opening leaves NOTIFICATION_READY as it is; CloseNotification lowers it and resumes the music
  // paused here.
  if (gManager) gManager->PauseBackgroundMusic(true);
  if (panelNotification) panelNotification->SetActive(true);
}

void FirebaseManager::CloseNotification() {
  NOTIFICATION_READY = false;
  if (panelNotification) panelNotification->SetActive(false);
  if (gManager) gManager->PauseBackgroundMusic(false);
}

void FirebaseManager::CallForAction() {
  // Only web pages: a link from a message is outside input.
  if (httpLink.empty()) return;
  // Takes the text before the first colon, so "Https:" and what follows yields "HTTPS". With no
  // colon, find returns npos and the whole link is compared, which rejects ordinary text.
  const std::string scheme = Upper(httpLink.substr(0, httpLink.find(':')));
  if (scheme != "HTTP" && scheme != "HTTPS") {
    Log::Warning("the message's link is not a web page; not opened: ", httpLink);
    return;
  }
  UrlOpener::Open(httpLink);
}

}  // namespace glimmer
