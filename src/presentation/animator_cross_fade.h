#pragma once

#include <vector>

#include "platform/core/component.h"

namespace glimmer {

class Animator;

// Sparkles that start out of step: when shown, each "bling" animation starts at a random point of
// its state. Showing it freezes game time (time scale 0) until it is hidden again, so the
// sparkles' animators run on real time.
class AnimatorCrossFade : public Component {
 public:
  std::vector<Animator*> blings;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace glimmer
