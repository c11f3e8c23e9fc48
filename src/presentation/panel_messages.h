#pragma once

#include "platform/core/component.h"

namespace glimmer {

// Message panels (welcome, book introduction, download) that type their text out.
class PanelMessages : public Component {
 public:
  // Which message the panel shows next: 0 welcome.
  static inline int TYPE = 0;
};

}  // namespace glimmer
