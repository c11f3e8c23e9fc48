#pragma once

#include <string>

namespace glimmer {

class Animator;

// State-enter hook of a leaf: entering the state where a turn ends lands the leaf.
class PageAnimationCompleted {
 public:
  static void AttachTo(Animator& animator, std::string stateName);
};

}  // namespace glimmer
