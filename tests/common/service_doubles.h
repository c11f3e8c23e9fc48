/*
 * Stands in for two service clients without any network or thread. The video double notifies its
 * listener only when the test calls the matching method, and the analytics double turns each call
 * into a string that the test can compare.
 */
#pragma once

// Scripted stand-ins for the outside services' clients: they answer when the test says so.

#include <string>
#include <vector>

#include "platform/services/analytics_client.h"
#include "platform/services/rewarded_video_client.h"

namespace glimmer::testing {

class ScriptedVideoClient : public RewardedVideoClient {
 public:
  void Load(const std::string& adUnitId) override {
    requests.push_back(adUnitId);
    // A new request drops the earlier video, so IsLoaded stays false until the test calls
    // Loaded().
    loaded = false;
  }
  bool IsLoaded() const override { return loaded; }
  void Show() override { ++shows; }

  void Loaded() {
    // Set before the notification, so a listener that asks IsLoaded() from its callback already
    // gets true. Closed() clears it first for the same reason.
    loaded = true;
    NotifyLoaded();
  }
  void FailedToLoad() { NotifyFailedToLoad("no fill"); }
  void Rewarded(double amount) { NotifyRewarded(amount); }
  void Closed() {
    loaded = false;
    NotifyClosed();
  }
  void LeftApplication() { NotifyLeftApplication(); }

  std::vector<std::string> requests;
  bool loaded = false;
  int shows = 0;
};

class RecordingAnalytics : public AnalyticsClient {
 public:
  DependencyStatus CheckDependencies() override { return DependencyStatus::Available; }
  void FixDependencies(std::function<void()> done) override { done(); }
  void SetCollectionEnabled(bool enabled) override { collecting = enabled; }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    properties.push_back(name + "=" + value);
  }
  void LogEvent(const std::string& name) override { events.push_back(name); }
  void LogEvent(const std::string& name, const std::string& parameter, long long value) override {
    // For example, event "win" with parameter "level" and value 3 is kept as "win:level=3".
    events.push_back(name + ":" + parameter + "=" + std::to_string(value));
  }

  bool collecting = false;
  std::vector<std::string> properties;
  std::vector<std::string> events;
};

}  // namespace glimmer::testing
