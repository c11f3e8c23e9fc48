#include "platform/text/text_renderer.h"

#include <algorithm>

#include "platform/text/text_rasterizer.h"

namespace glimmer {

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
