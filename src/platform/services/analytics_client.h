#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace glimmer {

// The analytics service's client: a dependency check and fix, collection switched on, a user
// property and named events with at most one integer parameter. Logging never waits for the
// disk or the network.
class AnalyticsClient {
 public:
  enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                                UnavailableOther };

  virtual ~AnalyticsClient() = default;

  virtual DependencyStatus CheckDependencies() = 0;
  // Tries to make the client usable; `done` runs when that ends, possibly on another thread.
  virtual void FixDependencies(std::function<void()> done) = 0;
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameter, long long value) = 0;

  // The service's predefined names.
  static constexpr const char* kUserPropertySignUpMethod = "sign_up_method";
  static constexpr const char* kEventPostScore = "post_score";
  static constexpr const char* kParameterScore = "score";
  static constexpr const char* kEventLevelUp = "level_up";
  static constexpr const char* kParameterLevel = "level";

  static AnalyticsClient* Installed() { return installed_.get(); }
  static void Install(std::unique_ptr<AnalyticsClient> client) { installed_ = std::move(client); }

 private:
  static inline std::unique_ptr<AnalyticsClient> installed_;
};

}  // namespace glimmer
