#pragma once

#include "platform/core/component.h"

namespace glimmer {

// A close button of the rate prompt; a postponing one raises the prompt's minimum event count.
class RateClose : public Component {
 public:
  bool affectSettings = false;
  // The object that carries the prompt; closing hides it.
  SceneObject* prompt = nullptr;

  void CloseRate();
};

}  // namespace glimmer
