#pragma once

#include "platform/core/component.h"

namespace glimmer {

class GameManager;

// Answers the device's back key for the panel it sits on, by the panel's tag.
class DismissDialog : public Component {
 public:
  GameManager* gManager = nullptr;

  // The ordered back-key rules; true when one of them acted.
  bool HandleBackKey();

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace glimmer
