#pragma once

#include <memory>

#include "platform/core/math_types.h"
#include "platform/graphics/picture.h"

namespace glimmer {

class TextLabel;

// Where the renderer gets the picture of a text label from. The picture covers `localRect`
// (in the label's local units, from its pivot) and is drawn there tinted by the label's colour.
struct LabelPicture {
  std::shared_ptr<const Picture> picture;
  Rect localRect;
};

class LabelRasterizer {
 public:
  virtual ~LabelRasterizer() = default;
  // `pixelsPerUnit`: screen pixels per local unit of the label, so text is drawn at the
  // resolution it is shown at. An empty picture draws nothing.
  virtual LabelPicture Rasterize(const TextLabel& label, float pixelsPerUnit) = 0;
  // The same label is about to be shown: a rasterizer may begin its picture elsewhere (a worker)
  // for the Rasterize to come.
  virtual void RasterizeAhead(const TextLabel& label, float pixelsPerUnit) {
    (void)label;
    (void)pixelsPerUnit;
  }
  // A frame was drawn: what was begun ahead for it and not used can go.
  virtual void FrameDrawn() {}
};

}  // namespace glimmer
