#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/text/font_library.h"
#include "platform/text/rendered_text.h"
#include "platform/text/rendered_text_cache.h"
#include "platform/text/text_layout.h"
#include "platform/text/text_request.h"

namespace glimmer {

// Draws text labels into pictures: layout, SDL_ttf rendering and a cache of finished pictures.
// Under best fit a label is shrunk until it fits its box, in any script: the layout's metrics
// decide first, and if drawing still cuts ink (marks reaching past a face's metrics) the size
// steps down again.
class TextRenderer {
 public:
  // A screen shows a dozen labels or so: room for them in two languages and for the panels shown
  // last, while labels that went by (every level's number) do not pile up with their textures.
  static constexpr std::size_t kDefaultCacheEntries = 64;
  static constexpr std::size_t kDefaultCacheBytes = 8u << 20;

  // The process-wide renderer, on FontLibrary::Instance().
  static TextRenderer& Instance();

  explicit TextRenderer(FontLibrary& library, std::size_t cacheEntries = kDefaultCacheEntries,
                        std::size_t cacheBytes = kDefaultCacheBytes);

  // Never null. The picture is the box size (or the text's size where the box is unbounded).
  std::shared_ptr<const RenderedText> Render(const TextRequest& request);
  // The layout alone (size, lines, fit), without drawing or caching.
  TextLayoutResult Measure(const TextRequest& request);

  const RenderedTextCache& Cache() const { return cache_; }
  void ClearCache() { cache_.Clear(); }

 private:
  static constexpr int kMaxInkRetries = 8;

  void DropCacheIfFontsChanged();

  FontLibrary& library_;
  RenderedTextCache cache_;
  std::uint64_t fontRevision_;
};

}  // namespace glimmer
