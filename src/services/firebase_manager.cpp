#include "services/firebase_manager.h"

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/app_paths.h"
#include "platform/core/log.h"

namespace glimmer {

namespace {
void Append(const nlohmann::json& event) {
  std::ofstream out(AppPaths::PersistentDataPath() / "analytics.jsonl", std::ios::app);
  if (!out) {
    Log::Warning("analytics log cannot be written");
    return;
  }
  out << event.dump() << '\n';
}

long long NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}
}  // namespace

void FirebaseManager::LogFirebaseEvent(const std::string& name) {
  Append({{"event", name}, {"time_ms", NowMilliseconds()}});
}

void FirebaseManager::LogFirebaseEvent(const std::string& name, const std::string& parameter,
                                       const std::string& value) {
  Append({{"event", name}, {"time_ms", NowMilliseconds()}, {"parameter", parameter}, {"value", value}});
}

}  // namespace glimmer
