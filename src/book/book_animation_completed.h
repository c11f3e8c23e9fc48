#pragma once

#include <string>

namespace glimmer {

class Animator;

// State-enter hook of the book's animated model: entering a state where a transition ends tells
// the Volumina above the model that the change of state is over.
class BookAnimationCompleted {
 public:
  static void AttachTo(Animator& animator, std::string stateName);
};

}  // namespace glimmer
