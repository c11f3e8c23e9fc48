#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/services/analytics_client.h"

namespace glimmer {

class GameManager;
class TextLabel;
class DynamicLinkSubscription;
struct PushMessage;

// The gateway to the analytics and messaging service: the game's named events, and push
// messages shown in the in-game notification panel with an optional link.
class FirebaseManager : public Component {
 public:
  using DependencyStatus = AnalyticsClient::DependencyStatus;

  std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::UnavailableOther};
  // The status after the dependency fix, once it has ended.
  DependencyStatus FixedDependencyStatus() const { return fixedStatus_->load(); }
  GameManager* gManager = nullptr;
  TextLabel* title = nullptr;
  TextLabel* message = nullptr;
  SceneObject* panelNotification = nullptr;
  std::string httpLink;
  bool NOTIFICATION_READY = false;

  FirebaseManager();
  ~FirebaseManager() override;

  void InitializeFirebase();
  void LogFirebaseEvent(const std::string& name);
  void FirebaseLogCurrentLevel(int level);
  void FirebaseLogScore(int score);
  void FirebaseLogLevelUp(int level);
  void FirebaseMultipleLog() {}
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const PushMessage& received);
  void ShowNotification();
  void CloseNotification();
  void CallForAction();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  // Written by the dependency fix's continuation, which may run on another thread after this
  // manager is gone; shared so that it never writes into a destroyed manager.
  std::shared_ptr<std::atomic<DependencyStatus>> fixedStatus_ =
      std::make_shared<std::atomic<DependencyStatus>>(DependencyStatus::UnavailableOther);
  std::unique_ptr<DynamicLinkSubscription> tokenSubscription_;
  std::unique_ptr<DynamicLinkSubscription> messageSubscription_;
};

}  // namespace glimmer
