#pragma once

#include <functional>

#include "platform/device/back_key_handler.h"

namespace glimmer {

// The back key on a service's own full-screen screen, which stands over the game as it does on a
// phone: the screen answers the press itself (a video swallows it, the services' screens close).
class ServiceScreenBackKey : public BackKeyHandler {
 public:
  std::function<void()> onBack;

 protected:
  bool OnBackKey() override {
    if (onBack) onBack();
    return true;
  }
};

}  // namespace glimmer
