#pragma once

#include <optional>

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
  // Drawn on the worker pool (TextRenderer::RenderAhead).
  void RasterizeAhead(const TextLabel& label, float pixelsPerUnit) override;
  void FrameDrawn() override;
  static TextRequest RequestFor(const TextLabel& label, float pixelsPerUnit);

 private:
  // What Rasterize asks the text module for; nothing for a label that shows nothing.
  static std::optional<TextRequest> DrawnRequest(const TextLabel& label, float pixelsPerUnit);

  TextRenderer& renderer_;
};

}  // namespace glimmer
