#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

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
  // Draws the label on the worker pool, with fonts of its own from the same table, for a Render
  // of the same request to take instead of drawing it then: the start screen's labels, laid out
  // while the rest of the scene is built. A Render that comes before the worker has finished
  // draws the label itself. Nothing is done for a label already drawn or on its way.
  void RenderAhead(const TextRequest& request);
  // Labels drawn ahead that no Render has taken (the text changed before it was shown) are let
  // go; those still on their way are kept for the next call.
  void DropUntakenAhead();
  // Renders that took a label drawn ahead.
  std::size_t TakenAhead() const { return takenAhead_; }
  // The layout alone (size, lines, fit), without drawing or caching.
  TextLayoutResult Measure(const TextRequest& request);

  const RenderedTextCache& Cache() const { return cache_; }
  void ClearCache() { cache_.Clear(); }

 private:
  static constexpr int kMaxInkRetries = 8;

  void DropCacheIfFontsChanged();
  std::shared_ptr<const RenderedText> TakeAhead(const TextRequest& request);
  // What a label's look comes down to: laid out, drawn, shrunk while ink is cut, cropped.
  static std::shared_ptr<RenderedText> Draw(FontLibrary& library, const TextRequest& request);

  // Shared with the worker's jobs, which may outlive the renderer.
  struct Ahead {
    std::mutex mutex;
    std::set<std::string> pending;
    std::unordered_map<std::string, std::shared_ptr<const RenderedText>> done;
    // The worker's fonts, made for the first label and let go once none is waiting.
    std::unique_ptr<FontLibrary> fonts;
    std::mutex drawing;  // one label at a time on the worker's fonts
  };

  FontLibrary& library_;
  RenderedTextCache cache_;
  std::uint64_t fontRevision_;
  std::shared_ptr<Ahead> ahead_ = std::make_shared<Ahead>();
  std::size_t takenAhead_ = 0;
};

}  // namespace glimmer
