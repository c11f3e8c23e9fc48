/*
 * Turns a label into a text request measured in pixels, has the text renderer draw it, and places
 * the resulting picture back in the label's own units. Drawing ahead and drawing now build their
 * request through the same function, so that both ask for the same picture. FrameDrawn then drops
 * what was drawn ahead and never taken.
 */
#include "platform/sdl/text_label_rasterizer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/text/text_renderer.h"
#include "platform/ui/text_label.h"

namespace glimmer {

namespace {

// Rounds to the nearest pixel but never below 1: 0.3 units at one pixel each would otherwise be 0.
int Pixels(float units, float pixelsPerUnit) {
  return std::max(1, static_cast<int>(std::lround(units * pixelsPerUnit)));
}

}  // namespace

TextLabelRasterizer::TextLabelRasterizer() : renderer_(TextRenderer::Instance()) {}

TextRequest TextLabelRasterizer::RequestFor(const TextLabel& label, float pixelsPerUnit) {
  const Rect rect = label.Object().Transform().LocalRect();
  TextRequest request;
  request.text = label.text;
  request.font = label.font;
  request.pixelSize = Pixels(static_cast<float>(label.fontSize), pixelsPerUnit);
  request.color = {255, 255, 255, 255};
  request.boxWidth = Pixels(rect.width, pixelsPerUnit);
  request.boxHeight = Pixels(rect.height, pixelsPerUnit);
  // The alignment counts through rows of three, left to right and top to bottom: 5 gives column 2
  // (right) and row 1 (middle).
  const int anchor = static_cast<int>(label.alignment);
  constexpr HorizontalAlignment kHorizontal[3] = {HorizontalAlignment::Left, HorizontalAlignment::Center,
                                                  HorizontalAlignment::Right};
  constexpr VerticalAlignment kVertical[3] = {VerticalAlignment::Top, VerticalAlignment::Middle,
                                              VerticalAlignment::Bottom};
  request.horizontal = kHorizontal[anchor % 3];
  request.vertical = kVertical[std::clamp(anchor / 3, 0, 2)];
  request.wrap = label.wrap;
  request.bestFit = label.bestFit;
  // The smallest size never exceeds the normal one: a minimum of 20 with a font size of 14 becomes
  // 14.
  request.minPixelSize = std::min(request.pixelSize, Pixels(static_cast<float>(label.minFontSize), pixelsPerUnit));
  request.lineSpacing = label.lineSpacing;
  // Rounded without Pixels, because a padding of 0 must stay 0.
  request.padding = static_cast<int>(std::lround(label.Padding() * pixelsPerUnit));
  request.rightToLeftVisual = label.rightToLeftVisual;
  return request;
}

std::optional<TextRequest> TextLabelRasterizer::DrawnRequest(const TextLabel& label, float pixelsPerUnit) {
  const Rect rect = label.Object().Transform().LocalRect();
  // Checked before converting, as Pixels would turn an empty box into one of 1 pixel.
  if (label.text.empty() || rect.width <= 0 || rect.height <= 0 || pixelsPerUnit <= 0) return std::nullopt;
  TextRequest request = RequestFor(label, pixelsPerUnit);
  request.cropToInk = true;
  return request;
}

void TextLabelRasterizer::RasterizeAhead(const TextLabel& label, float pixelsPerUnit) {
  if (const std::optional<TextRequest> request = DrawnRequest(label, pixelsPerUnit)) renderer_.RenderAhead(*request);
}

void TextLabelRasterizer::FrameDrawn() { renderer_.DropUntakenAhead(); }

LabelPicture TextLabelRasterizer::Rasterize(const TextLabel& label, float pixelsPerUnit) {
  const std::optional<TextRequest> request = DrawnRequest(label, pixelsPerUnit);
  if (!request) return {};
  const Rect rect = label.Object().Transform().LocalRect();
  std::shared_ptr<const RenderedText> rendered = renderer_.Render(*request);
  if (!rendered || rendered->picture.Width() <= 0 || rendered->picture.Height() <= 0) return {};
  if (rendered->boxWidth <= 0 || rendered->boxHeight <= 0) return {};
  // The inked part, placed where it lies in the label's box.
  const float unitsPerPixelX = rect.width / static_cast<float>(rendered->boxWidth);
  const float unitsPerPixelY = rect.height / static_cast<float>(rendered->boxHeight);
  // The ink offset is scaled the same way: 4 pixels in from the left is about 1.96 units.
  const Rect inked{rect.x + rendered->inkX * unitsPerPixelX, rect.y + rendered->inkY * unitsPerPixelY,
                   rendered->picture.Width() * unitsPerPixelX, rendered->picture.Height() * unitsPerPixelY};
  // The picture lives as long as the drawn text it belongs to.
  return {std::shared_ptr<const Picture>(rendered, &rendered->picture), inked};
}

}  // namespace glimmer
