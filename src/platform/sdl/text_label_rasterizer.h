#pragma once

#include "platform/sdl/label_rasterizer.h"
#include "platform/text/text_request.h"

namespace glimmer {

class TextRenderer;

// Labels drawn by the text module at the resolution they are shown at, in white, so the label's
// colour (and a button's tint) is applied when drawing and a colour change costs no new picture.
// The text module caches the pictures.
class TextLabelRasterizer : public LabelRasterizer {
 public:
  // The process-wide text renderer and its fonts.
  TextLabelRasterizer();
  explicit TextLabelRasterizer(TextRenderer& renderer) : renderer_(renderer) {}

  LabelPicture Rasterize(const TextLabel& label, float pixelsPerUnit) override;
  static TextRequest RequestFor(const TextLabel& label, float pixelsPerUnit);

 private:
  TextRenderer& renderer_;
};

}  // namespace glimmer
