#pragma once

#include <string>

#include "platform/graphics/picture.h"

namespace glimmer {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// Everything that decides how a label looks; two equal requests draw the same picture.
struct TextRequest {
  std::string text;              // UTF-8; "\r\n", "\n" and "\r" break lines
  std::string font = "mPlus1p";  // font field of "Fonts/fonts.json"
  int pixelSize = 32;            // em size in pixels; the largest size under best fit
  Color32 color{255, 255, 255, 255};
  int boxWidth = 0;   // pixels; 0 or less: as wide as the text
  int boxHeight = 0;  // pixels; 0 or less: as high as the text
  HorizontalAlignment horizontal = HorizontalAlignment::Left;
  VerticalAlignment vertical = VerticalAlignment::Top;
  bool wrap = true;      // break lines that are wider than the box
  bool bestFit = false;  // shrink, down to minPixelSize, until the text fits the box
  int minPixelSize = 8;
  float lineSpacing = 1.0f;  // line pitch as a multiple of the line height
  // Pixels kept clear inside each edge of a bounded box: text is wrapped, aligned and best
  // fitted within the box less this margin, so it never touches the box's edges.
  int padding = 0;
  // The text is in visual right-to-left order (from RightToLeftShaper): it is drawn left to
  // right as it stands, and wrapped lines are filled from the right end, so that the first
  // line shows the logical start.
  bool rightToLeftVisual = false;
  // Keep only the part of the picture that holds ink (RenderedText::inkX/inkY place it in the box):
  // a label's box is mostly empty, and its picture and texture cost memory for every pixel.
  bool cropToInk = false;

  bool operator==(const TextRequest&) const = default;
};

}  // namespace glimmer
