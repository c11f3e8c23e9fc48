#pragma once

#include "platform/device/back_key_handler.h"

namespace glimmer {

class GameManager;

// Answers the device's back key for the panel it sits on, by the panel's tag. The press reaches
// only the dialog on top (BackKeyHandler), so a panel opened by it does not answer it too.
class DismissDialog : public BackKeyHandler {
 public:
  GameManager* gManager = nullptr;

  // The ordered back-key rules; true when one of them acted.
  bool HandleBackKey();

 protected:
  void OnFirstFrame() override;
  bool OnBackKey() override { return HandleBackKey(); }
};

}  // namespace glimmer
