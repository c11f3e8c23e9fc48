#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glimmer {

// The ad network's rewarded-video service, one shared object per app. Load and Show return at
// once; their outcome arrives through the handlers, always on the main thread and never inside
// the call that caused it.
class RewardedVideoClient {
 public:
  // The five notifications. Each may be left empty.
  struct Handlers {
    std::function<void()> loaded;
    std::function<void(const std::string& reason)> failedToLoad;
    std::function<void(double amount)> rewarded;
    std::function<void()> closed;
    std::function<void()> leftApplication;
  };

  virtual ~RewardedVideoClient() = default;

  virtual void Load(const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;

  // Returns a number that removes exactly these handlers again.
  int AddHandlers(Handlers handlers);
  void RemoveHandlers(int id);
  std::size_t HandlerCount() const { return handlers_.size(); }

  static RewardedVideoClient* Installed() { return installed_.get(); }
  static void Install(std::unique_ptr<RewardedVideoClient> client) { installed_ = std::move(client); }

 protected:
  // For the clients: hand a notification to every registered handler on the next delivery.
  void NotifyLoaded();
  void NotifyFailedToLoad(const std::string& reason);
  void NotifyRewarded(double amount);
  void NotifyClosed();
  void NotifyLeftApplication();

 private:
  struct Entry {
    int id;
    Handlers handlers;
  };
  // Calls `pick` on a copy of the handlers at delivery time (a handler may remove others).
  void Broadcast(std::function<void(const Handlers&)> call);

  std::vector<Entry> handlers_;
  int nextId_ = 1;
  static inline std::unique_ptr<RewardedVideoClient> installed_;
};

}  // namespace glimmer
