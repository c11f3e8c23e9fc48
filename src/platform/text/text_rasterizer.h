#pragma once

#include "platform/graphics/picture.h"
#include "platform/text/font_library.h"
#include "platform/text/text_layout.h"

namespace glimmer {

// Draws a laid-out text into an RGBA32 picture of the layout's picture size: each run is
// rendered by SDL_ttf (blended, so edges are anti-aliased in the alpha channel) and composited
// over what is already there, so overlapping runs mix correctly.
class TextRasterizer {
 public:
  explicit TextRasterizer(FontLibrary& library) : library_(library) {}

  // `inkClipped` (optional) tells whether any ink fell outside the picture and was cut.
  Picture Draw(const TextLayoutResult& layout, Color32 color, bool* inkClipped = nullptr);

 private:
  FontLibrary& library_;
};

}  // namespace glimmer
