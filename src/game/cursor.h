#pragma once

#include "platform/core/component.h"

namespace glimmer {

// The panning hint: hides itself five seconds after it is shown.
class Cursor : public Component {
 protected:
  void OnEnable() override;

 private:
  Routine HideLater();
};

}  // namespace glimmer
