#pragma once

#include "platform/core/component.h"
#include "platform/core/math_types.h"

namespace glimmer {

class PanelSettingsController;

// Leafing by hand: a finger drawn across the open book turns a spread, to the left forward and
// to the right back, as the book introduction tells the player.
class BookSwipe : public Component {
 public:
  PanelSettingsController* sController = nullptr;
  // Canvas units a finger must travel sideways before the book turns.
  float threshold = 50;
  // Screen pixels per canvas unit where the book is on no canvas; on one, the canvas's own scale
  // (which follows the screen when it changes).
  float canvasScale = 1;

 protected:
  void OnFrame() override;
  void OnDisable() override { tracking_ = false; }

 private:
  bool CanTurn() const;
  float PixelsPerUnit() const;

  bool tracking_ = false;
  int finger_ = -1;
  Vector2 start_;
};

}  // namespace glimmer
