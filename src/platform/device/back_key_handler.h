#pragma once

#include "platform/core/component.h"

namespace glimmer {

// A component that answers the device's back key. One press is handled once, by the handler on
// top: the front-most active handler of the drawn scene (handlers on objects that are not drawn
// come after every drawn one) is the only one asked. A panel that the press opens, or one left
// active behind the panel on top, never answers the same press.
class BackKeyHandler : public Component {
 public:
  // Offers this frame's press, if it has not been taken yet. Every handler calls it from its
  // per-frame call; only the first call of a frame does anything.
  static void DispatchPendingPress();

 protected:
  // True when the handler acted on the press (for callers and tests; the press is spent either way).
  virtual bool OnBackKey() = 0;
  void OnFrame() final;
};

}  // namespace glimmer
