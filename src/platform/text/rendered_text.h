#pragma once

#include "platform/core/math_types.h"
#include "platform/graphics/picture.h"

namespace glimmer {

// A drawn label: the picture (box-sized, RGBA32, transparent around the text) and what the
// layout found out about it.
struct RenderedText {
  Picture picture{0, 0, PixelFormat::RGBA32};
  int pixelSize = 0;  // the size drawn, after best fit
  int textWidth = 0;
  int textHeight = 0;
  int lineCount = 0;
  Rect ink;  // where the visible ink lies in the box, from its lower-left corner (before any crop)
  bool overflow = false;       // text did not fit the box and was cut
  bool crowded = false;        // text reaches into the box's margin (the request's padding)
  bool missingGlyphs = false;  // some character has no glyph in any face of the field
  // With TextRequest::cropToInk: the picture is the inked part of the box, whose size is boxWidth x
  // boxHeight; its lower-left corner lies at (inkX, inkY) from the box's lower-left. Otherwise the
  // picture is the whole box and these are 0 and its size.
  int inkX = 0;
  int inkY = 0;
  int boxWidth = 0;
  int boxHeight = 0;

  bool Overflowed() const { return overflow; }
  bool Crowded() const { return crowded; }
  bool HasMissingGlyphs() const { return missingGlyphs; }
  std::size_t Bytes() const {
    return static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height()) *
           static_cast<std::size_t>(picture.BytesPerPixel());
  }
};

}  // namespace glimmer
