/*
 * Stops game time while enabled and sets the scale to 1 on disable, whatever it was before.
 */
#include "presentation/animator_cross_fade.h"

#include <random>

#include "platform/anim/animator.h"
#include "platform/core/time.h"

namespace glimmer {

void AnimatorCrossFade::OnEnable() {
  Time::setTimeScale(0);
  // Seeded once and shared by all instances, so later showings continue the sequence.
  static std::mt19937 random{std::random_device{}()};
  std::uniform_real_distribution<float> start(0.0f, 1.0f);
  for (Animator* bling : blings) {
    if (bling) bling->Play("bling", start(random));
  }
}

void AnimatorCrossFade::OnDisable() { Time::setTimeScale(1); }

}  // namespace glimmer
