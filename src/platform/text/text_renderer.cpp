/*
 * Turns text requests into finished pictures and keeps them in a cache. Render looks in the cache
 * first, then among the labels drawn ahead, and only then draws on the calling thread. RenderAhead
 * queues the same drawing on the worker pool, and the Ahead block carries the results back under
 * its mutex. Both ways end in Draw, which lays the text out, rasterizes it and tries smaller sizes
 * when the ink does not fit. The ahead_ pointer itself is replaced without a lock, so Render and
 * RenderAhead belong on one thread.
 */
#include "platform/text/text_renderer.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/worker_pool.h"
#include "platform/text/text_rasterizer.h"

namespace glimmer {

namespace {

// The rectangle of the pixels whose alpha is above `threshold`, from the lower-left corner;
// empty when there are none.
Rect InkBounds(const Picture& picture, std::uint8_t threshold) {
  const int w = picture.Width(), h = picture.Height(), bytes = picture.BytesPerPixel();
  if (w <= 0 || h <= 0 || bytes != 4) return {};
  const std::uint8_t* data = picture.Data();
  int left = w, right = -1, bottom = h, top = -1;
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = data + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x) {
      if (row[x * 4 + 3] <= threshold) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) continue;
    left = std::min(left, first);
    right = std::max(right, last);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
  }
  // Left, right, bottom and top are inclusive, hence the + 1: ink in columns 3 to 7 is 5 wide.
  if (right < 0) return {};
  return {static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(right - left + 1),
          static_cast<float>(top - bottom + 1)};
}

// What a reader sees as ink: the faint fringe of antialiasing left out.
constexpr std::uint8_t kVisibleAlpha = 40;

// The smallest block holding every pixel with ink (alpha above 0), or one clear pixel.
Picture CropToInk(const Picture& picture, int& inkX, int& inkY) {
  const Rect bounds = InkBounds(picture, 0);
  // A blank text still yields a valid 1 by 1 picture, so callers need no case for an empty one.
  if (bounds.width <= 0) {
    inkX = inkY = 0;
    return Picture(1, 1, PixelFormat::RGBA32);
  }
  inkX = static_cast<int>(bounds.x);
  inkY = static_cast<int>(bounds.y);
  Picture ink(static_cast<int>(bounds.width), static_cast<int>(bounds.height), PixelFormat::RGBA32);
  ink.CopyBlockFrom(picture, inkX, inkY, ink.Width(), ink.Height(), 0, 0);
  ink.Apply();
  return ink;
}

// Ink within `padding` of an edge of the picture: glyphs that reach past their metrics (marks
// above Thai and Malayalam letters, Nastaliq descenders) crowd the box although the layout fits.
bool InkCrowds(const Rect& ink, const Picture& picture, int padding) {
  // With padding 4 in a picture 100 wide, ink starting at column 3 or ending past 96 crowds; ink
  // from 4 to 96 does not.
  if (padding <= 0 || ink.width <= 0) return false;
  const float p = static_cast<float>(padding);
  return ink.x < p || ink.y < p || ink.x + ink.width > static_cast<float>(picture.Width()) - p ||
         ink.y + ink.height > static_cast<float>(picture.Height()) - p;
}

}  // namespace

TextRenderer& TextRenderer::Instance() {
  static TextRenderer renderer(FontLibrary::Instance());
  return renderer;
}

TextRenderer::TextRenderer(FontLibrary& library, std::size_t cacheEntries, std::size_t cacheBytes)
    : library_(library), cache_(cacheEntries, cacheBytes), fontRevision_(library.Revision()) {}

// Has to run before any cache lookup, or pictures drawn with the former fonts would be returned.
// Jobs already queued hold their own reference to the old Ahead block, which lives until the last
// of them ends.
void TextRenderer::DropCacheIfFontsChanged() {
  if (library_.Revision() == fontRevision_) return;
  cache_.Clear();
  fontRevision_ = library_.Revision();
  // Labels drawn ahead with the old fonts, or on their way, are not taken.
  ahead_ = std::make_shared<Ahead>();
}

TextLayoutResult TextRenderer::Measure(const TextRequest& request) {
  return TextLayout(library_).Lay(request);
}

std::shared_ptr<const RenderedText> TextRenderer::Render(const TextRequest& request) {
  DropCacheIfFontsChanged();
  if (auto cached = cache_.Find(request)) return cached;
  // Taking a label removes it from the Ahead block, so it goes into the cache for the next
  // request. A label still being drawn is not waited for; it is drawn here instead.
  if (auto drawn = TakeAhead(request)) {
    ++takenAhead_;
    cache_.Insert(request, drawn);
    return drawn;
  }
  std::shared_ptr<const RenderedText> rendered = Draw(library_, request);
  cache_.Insert(request, rendered);
  return rendered;
}

void TextRenderer::RenderAhead(const TextRequest& request) {
  DropCacheIfFontsChanged();
  std::string key = RenderedTextCache::KeyOf(request);
  if (cache_.Contains(key)) return;
  {
    std::lock_guard<std::mutex> lock(ahead_->mutex);
    // The insert fails when the key is already queued, so a label is not submitted twice while its
    // job is pending.
    if (ahead_->done.count(key) != 0 || !ahead_->pending.insert(key).second) return;
  }
  // The job captures copies and the Ahead block, not this renderer. It draws with a FontLibrary of
  // its own, built from the same root, so library_ is not used from a worker thread.
  WorkerPool::Shared().Submit([ahead = ahead_, request, key = std::move(key), root = library_.Root()] {
    std::shared_ptr<const RenderedText> drawn;
    {
      // Jobs share that one FontLibrary, so they draw one at a time. This lock is released before
      // the other mutex is taken; holding both in this order could deadlock with the cleanup
      // below, which takes them the other way round.
      std::lock_guard<std::mutex> drawing(ahead->drawing);
      if (!ahead->fonts) ahead->fonts = std::make_unique<FontLibrary>(root);
      drawn = Draw(*ahead->fonts, request);
    }
    std::lock_guard<std::mutex> lock(ahead->mutex);
    // Both changes happen under one lock, so RenderAhead cannot find the key in neither set and
    // queue it again.
    ahead->pending.erase(key);
    ahead->done.emplace(key, std::move(drawn));
    if (ahead->pending.empty()) {
      // Its faces and mappings are let go: nothing else is drawn ahead once the start screen is.
      std::lock_guard<std::mutex> drawing(ahead->drawing);
      ahead->fonts.reset();
    }
  });
}

std::shared_ptr<const RenderedText> TextRenderer::TakeAhead(const TextRequest& request) {
  std::lock_guard<std::mutex> lock(ahead_->mutex);
  if (ahead_->done.empty()) return nullptr;
  auto found = ahead_->done.find(RenderedTextCache::KeyOf(request));
  if (found == ahead_->done.end()) return nullptr;
  std::shared_ptr<const RenderedText> drawn = std::move(found->second);
  ahead_->done.erase(found);
  return drawn;
}

std::shared_ptr<RenderedText> TextRenderer::Draw(FontLibrary& library, const TextRequest& request) {
  TextLayout layout(library);
  TextRasterizer rasterizer(library);
  TextLayoutResult laid = layout.Lay(request);
  bool inkClipped = false;
  Picture picture = rasterizer.Draw(laid, request.color, &inkClipped);
  Rect ink = InkBounds(picture, kVisibleAlpha);
  const bool bounded = request.boxWidth > 0 && request.boxHeight > 0;
  // A side without a bound takes its length from the text, so ink near its edge says nothing about
  // crowding; the margin is checked only when both sides are bounded.
  const int padding = bounded ? request.padding : 0;
  bool inkCrowded = InkCrowds(ink, picture, padding);
  const int smallest = std::clamp(request.minPixelSize, 1, std::max(1, request.pixelSize));
  // The layout judges by font metrics, while this loop judges by the pixels drawn. Each retry caps
  // the size one below the last result: after 30 the next layout may use at most 29, or less if
  // best fit asks for it. The last attempt is kept even if its ink still does not fit.
  for (int retry = 0; retry < kMaxInkRetries && (inkClipped || inkCrowded) && request.bestFit &&
                      laid.pixelSize > smallest;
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
    ink = InkBounds(picture, kVisibleAlpha);
    inkCrowded = InkCrowds(ink, picture, padding);
  }

  auto rendered = std::make_shared<RenderedText>();
  // Read before cropping replaces the picture. The ink rectangle also stays in the coordinates of
  // the full box, and inkX and inkY say where the cropped block lies in it.
  rendered->boxWidth = picture.Width();
  rendered->boxHeight = picture.Height();
  if (request.cropToInk) picture = CropToInk(picture, rendered->inkX, rendered->inkY);
  rendered->picture = std::move(picture);
  rendered->pixelSize = laid.pixelSize;
  rendered->textWidth = laid.textWidth;
  rendered->textHeight = laid.textHeight;
  rendered->lineCount = static_cast<int>(laid.lines.size());
  rendered->overflow = laid.overflow || inkClipped;
  rendered->crowded = laid.crowded || inkClipped || inkCrowded;
  rendered->ink = ink;
  rendered->missingGlyphs = laid.missingGlyphs;
  return rendered;
}

// Drops finished labels only; a job still pending adds its result afterwards.
void TextRenderer::DropUntakenAhead() {
  std::lock_guard<std::mutex> lock(ahead_->mutex);
  ahead_->done.clear();
}

}  // namespace glimmer
