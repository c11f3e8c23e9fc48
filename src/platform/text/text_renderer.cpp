#include "platform/text/text_renderer.h"

#include <algorithm>
#include <cstdint>

#include "platform/text/text_rasterizer.h"

namespace glimmer {

namespace {

// The smallest block holding every pixel with ink (alpha above 0), or one clear pixel.
Picture CropToInk(const Picture& picture, int& inkX, int& inkY) {
  const int width = picture.Width(), height = picture.Height();
  int left = width, right = -1, bottom = height, top = -1;
  const std::uint8_t* data = picture.Data();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = data + static_cast<std::size_t>(y) * width * 4;
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x) {
      if (row[x * 4 + 3] != 0) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    left = std::min(left, first);
    right = std::max(right, last);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
  }
  if (right < 0) {
    inkX = inkY = 0;
    return Picture(1, 1, PixelFormat::RGBA32);
  }
  inkX = left;
  inkY = bottom;
  Picture ink(right - left + 1, top - bottom + 1, PixelFormat::RGBA32);
  ink.CopyBlockFrom(picture, left, bottom, ink.Width(), ink.Height(), 0, 0);
  ink.Apply();
  return ink;
}

}  // namespace

TextRenderer& TextRenderer::Instance() {
  static TextRenderer renderer(FontLibrary::Instance());
  return renderer;
}

TextRenderer::TextRenderer(FontLibrary& library, std::size_t cacheEntries, std::size_t cacheBytes)
    : library_(library), cache_(cacheEntries, cacheBytes), fontRevision_(library.Revision()) {}

void TextRenderer::DropCacheIfFontsChanged() {
  if (library_.Revision() == fontRevision_) return;
  cache_.Clear();
  fontRevision_ = library_.Revision();
}

TextLayoutResult TextRenderer::Measure(const TextRequest& request) {
  return TextLayout(library_).Lay(request);
}

std::shared_ptr<const RenderedText> TextRenderer::Render(const TextRequest& request) {
  DropCacheIfFontsChanged();
  if (auto cached = cache_.Find(request)) return cached;

  TextLayout layout(library_);
  TextRasterizer rasterizer(library_);
  TextLayoutResult laid = layout.Lay(request);
  bool inkClipped = false;
  Picture picture = rasterizer.Draw(laid, request.color, &inkClipped);
  const int smallest = std::clamp(request.minPixelSize, 1, std::max(1, request.pixelSize));
  for (int retry = 0;
       retry < kMaxInkRetries && inkClipped && request.bestFit && laid.pixelSize > smallest;
       ++retry) {
    TextRequest smaller = request;
    smaller.pixelSize = laid.pixelSize - 1;
    smaller.minPixelSize = std::min(smallest, smaller.pixelSize);
    TextLayoutResult attempt = layout.Lay(smaller);
    bool attemptClipped = false;
    Picture attemptPicture = rasterizer.Draw(attempt, request.color, &attemptClipped);
    laid = std::move(attempt);
    picture = std::move(attemptPicture);
    inkClipped = attemptClipped;
  }

  auto rendered = std::make_shared<RenderedText>();
  rendered->boxWidth = picture.Width();
  rendered->boxHeight = picture.Height();
  if (request.cropToInk) picture = CropToInk(picture, rendered->inkX, rendered->inkY);
  rendered->picture = std::move(picture);
  rendered->pixelSize = laid.pixelSize;
  rendered->textWidth = laid.textWidth;
  rendered->textHeight = laid.textHeight;
  rendered->lineCount = static_cast<int>(laid.lines.size());
  rendered->overflow = laid.overflow || inkClipped;
  rendered->missingGlyphs = laid.missingGlyphs;
  cache_.Insert(request, rendered);
  return rendered;
}

}  // namespace glimmer
