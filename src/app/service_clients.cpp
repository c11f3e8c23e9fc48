/*
 * Puts a desktop implementation behind each outside service's client interface for the life of one
 * object, and copies the service settings into the scene's controllers. The constructor installs
 * the clients, Configure fills whichever controllers the scene has, and OpenLink filters a link
 * and queues it as a notification for the messaging client. Destruction removes the clients in the
 * reverse order of their installation, so analytics is there longest.
 */
#include "app/service_clients.h"

#include <vector>

#include "app/app_settings.h"
#include "game/game_manager.h"
#include "platform/core/log.h"
#include "platform/services/analytics_client.h"
#include "platform/services/deep_link_socket.h"
#include "platform/services/desktop_analytics.h"
#include "platform/services/desktop_game_services.h"
#include "platform/services/desktop_messaging.h"
#include "platform/services/desktop_rewarded_video.h"
#include "platform/services/game_services_client.h"
#include "platform/services/messaging_client.h"
#include "platform/services/rate_prompt.h"
#include "platform/services/rewarded_video_client.h"
#include "platform/services/service_notifications.h"
#include "scene/game_scene.h"
#include "services/ad_mob_manager.h"
#include "services/game_services_manager.h"
#include "services/share_and_rate.h"

namespace glimmer {

// The settings are kept by reference and read again by Configure and OpenLink, so they must
// outlive this object. The directory is copied.
ServiceClients::ServiceClients(const AppSettings& settings, const std::filesystem::path& dataDirectory)
    : settings_(settings), dataDirectory_(dataDirectory) {
  // Nothing posted before this run may reach the clients installed below.
  ServiceNotifications::Clear();
  DesktopAnalytics::Options analytics;
  analytics.directory = dataDirectory;
  analytics.collectorAddress = settings.analyticsAddress;
  AnalyticsClient::Install(std::make_unique<DesktopAnalytics>(std::move(analytics)));
  MessagingClient::Install(std::make_unique<DesktopMessaging>(settings.messagesAddress));
  RewardedVideoClient::Install(std::make_unique<DesktopRewardedVideo>(settings.moreGamesAddress));
  GameServicesClient::Install(std::make_unique<DesktopGameServices>(
      dataDirectory, std::vector<std::string>(settings.achievementIds.begin(), settings.achievementIds.end())));
  // The rate prompt's own statistic: the starts of the game.
  RatePrompt::Instance().CountCustomEvent();
}

ServiceClients::~ServiceClients() {
  // The socket's callback captures this object, so it goes first: no link can come in while the
  // clients are being taken down.
  linkSocket_.reset();
  ServiceNotifications::Clear();
  // The prompt is a singleton and outlives the scene, so it must not keep a pointer to a panel of
  // that scene.
  RatePrompt::Instance().SetPromptPanel(nullptr);
  GameServicesClient::Install(nullptr);
  RewardedVideoClient::Install(nullptr);
  MessagingClient::Install(nullptr);
  // Last: it writes what is still waiting.
  AnalyticsClient::Install(nullptr);
}

void ServiceClients::Configure(const GameSceneControllers& controllers) const {
  // A scene need not have every controller; a null one is passed over and the others still get
  // their settings.
  if (GameManager* game = controllers.gameManager) {
    game->deepLinkBaseAddress = settings_.deepLinkBaseAddress;
    game->moreGamesAddress = settings_.moreGamesAddress;
  }
  if (AdMobManager* ads = controllers.adMobManager) ads->videoAdUnitId = settings_.adUnitId;
  if (GameServicesManager* services = controllers.gameServicesManager) {
    services->leaderboardId = settings_.leaderboardId;
    // The controller's list sets the count, so the settings must hold at least as many ids.
    for (std::size_t k = 0; k < services->achievementIds.size(); ++k) {
      services->achievementIds[k] = settings_.achievementIds[k];
    }
  }
  if (ShareAndRate* share = controllers.shareAndRate) share->body = settings_.storeWebAddress;
}

void ServiceClients::ListenForLinks() {
  linkSocket_ = DeepLinkSocket::Listen(dataDirectory_, [this](std::string url) { OpenLink(url); });
}

void ServiceClients::OpenLink(const std::string& url) const {
  const auto routed = DeepLinkFilter::Route(url, settings_.deepLinkBaseAddress);
  if (!routed) {
    Log::Warning("ignoring the link \"", url, "\": it is not one of the game's");
    return;
  }
  // The closure owns a copy of the link, since `routed` is gone when it runs. The client is looked
  // up at that moment too, because it may have been taken down in between.
  ServiceNotifications::Post([link = *routed] {
    if (MessagingClient* messaging = MessagingClient::Installed()) messaging->DeliverDynamicLink(link);
  });
}

}  // namespace glimmer
