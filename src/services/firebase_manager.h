#pragma once

#include <string>

#include "platform/core/component.h"

namespace glimmer {

// Analytics events. On the desktop each event is appended as a JSON line to
// "analytics.jsonl" in the data directory.
class FirebaseManager : public Component {
 public:
  void LogFirebaseEvent(const std::string& name);
  void LogFirebaseEvent(const std::string& name, const std::string& parameter, const std::string& value);
};

}  // namespace glimmer
