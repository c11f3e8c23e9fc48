#pragma once

#include "platform/core/component.h"

namespace glimmer {

class Image;
class SceneObject;

// Draws one found marker ring. The controller moves and shows the marker objects; the ring is
// drawn only while its difference is found in the current level, so a marker object left shown
// (the upper-markers switch shows all five) never circles an unfound difference. A copy ring
// follows its original's place, size and look.
class FoundMarkerView : public Component {
 public:
  int difference = 1;  // 1 to 5
  Image* ring = nullptr;
  // For a copy: the ring whose object place, size, picture and colour it takes each frame.
  SceneObject* follow = nullptr;
  Image* followRing = nullptr;

 protected:
  void OnFrame() override;
};

}  // namespace glimmer
