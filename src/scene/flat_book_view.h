#pragma once

#include <memory>

#include "platform/core/component.h"

namespace glimmer {

class Volumina;
class PictureElement;
class SceneObject;
class Picture;

// Draws the book flat: the cover when it is closed, the inside covers at the two ends, the spread
// shown when it is open in the middle, and each leaf in the air as a sheet folding over the spine
// with the picture of the side the reader sees.
class FlatBookView : public Component {
 public:
  Volumina* book = nullptr;
  PictureElement* leftPage = nullptr;
  PictureElement* rightPage = nullptr;
  // One sheet per leaf of the pool.
  std::vector<PictureElement*> leaves;
  std::shared_ptr<Picture> coverFront, coverBack, coverInside, blankLeft, blankRight;
  float pageWidth = 230;

 protected:
  void OnFrame() override { Refresh(); }
  void OnEnable() override { Refresh(); }

 public:
  void Refresh();
};

}  // namespace glimmer
