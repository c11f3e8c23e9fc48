#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace glimmer {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// Text label. The font is one of the game's font fields ("mPlus1p", "hind", ...); text already
// put in display order by the right-to-left shaper is marked so wrapping fills lines from the right.
class TextLabel : public Graphic {
 public:
  TextLabel() { raycastTarget = false; }

  std::string text;
  std::string font = "mPlus1p";
  int fontSize = 28;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  // Shrinks the size down to minFontSize until the text fits its rectangle.
  bool bestFit = true;
  int minFontSize = 10;
  float lineSpacing = 1.0f;
  // Room kept clear inside each edge of the rectangle, in the label's units; negative: a
  // share of the font size (kDefaultPaddingShare), so that no text touches what frames it.
  static constexpr float kDefaultPaddingShare = 0.12f;
  float padding = -1;
  float Padding() const { return padding >= 0 ? padding : kDefaultPaddingShare * static_cast<float>(fontSize); }
  bool rightToLeftVisual = false;
};

}  // namespace glimmer
