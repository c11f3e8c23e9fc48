#include "platform/text/text_layout.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/text/harfbuzz_run_shaper.h"
#include "platform/text/line_breaker.h"
#include "platform/text/right_to_left_shaper.h"
#include "platform/text/text_run_splitter.h"
#include "platform/text/unicode_properties.h"
#include "platform/text/utf8.h"

namespace glimmer {

namespace {

constexpr int kUnbounded = INT_MAX;
// Bounds that keep absurd requests from asking for gigabytes of pixels.
constexpr int kMaxPixelSize = 1024;
constexpr int kMaxPictureSide = 4096;
constexpr float kMaxLineSpacing = 16.0f;

TextRequest Sanitized(const TextRequest& request) {
  TextRequest sane = request;
  sane.pixelSize = std::clamp(request.pixelSize, 1, kMaxPixelSize);
  sane.minPixelSize = std::clamp(request.minPixelSize, 1, sane.pixelSize);
  sane.boxWidth = std::min(request.boxWidth, kMaxPictureSide);
  sane.boxHeight = std::min(request.boxHeight, kMaxPictureSide);
  // A margin applies to a bounded side only, and leaves at least one pixel of room.
  const int boundedSide = std::min(sane.boxWidth > 0 ? sane.boxWidth : kMaxPictureSide,
                                   sane.boxHeight > 0 ? sane.boxHeight : kMaxPictureSide);
  sane.padding = std::clamp(request.padding, 0, std::max(0, (boundedSide - 1) / 2));
  sane.lineSpacing = std::isfinite(request.lineSpacing)
                         ? std::clamp(request.lineSpacing, 0.0f, kMaxLineSpacing)
                         : 1.0f;
  return sane;
}

// Tabs become spaces; other control characters draw nothing and are dropped.
std::u32string CleanText(std::u32string text) {
  std::u32string out;
  out.reserve(text.size());
  for (char32_t cp : text) {
    if (cp == U'\t') {
      out.push_back(U' ');
    } else if (cp == U'\r' || cp == U'\n' || !(cp < 0x20 || cp == 0x7F)) {
      out.push_back(cp);
    }
  }
  return out;
}

std::vector<std::u32string> SplitParagraphs(const std::u32string& text) {
  std::vector<std::u32string> paragraphs(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\r' || text[i] == U'\n') {
      if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      paragraphs.emplace_back();
    } else {
      paragraphs.back().push_back(text[i]);
    }
  }
  return paragraphs;
}

struct Piece {
  std::size_t begin = 0;
  std::size_t end = 0;
  // What separates this piece from the next one on the same line (dropped at a break).
  std::size_t glueBegin = 0;
  std::size_t glueEnd = 0;
};

// Measures stretches of one paragraph through SDL_ttf, run by run, at one size.
class ParagraphMeasurer {
 public:
  ParagraphMeasurer(FontLibrary& library, const std::u32string& text,
                    const std::vector<TextRun>& runs, int pixelSize, bool rightToLeftVisual)
      : library_(library), text_(text), runs_(runs), pixelSize_(pixelSize),
        rightToLeftVisual_(rightToLeftVisual) {}

  int Width(std::size_t begin, std::size_t end) {
    if (begin >= end) return 0;
    const auto key = std::make_pair(begin, end);
    if (auto known = widths_.find(key); known != widths_.end()) return known->second;
    int width = 0;
    for (const TextRun& run : runs_) {
      const std::size_t from = std::max(begin, run.begin);
      const std::size_t to = std::min(end, run.end);
      if (from >= to) continue;
      width += Place(run, from, to).width;
    }
    widths_.emplace(key, width);
    return width;
  }

  PlacedRun Place(const TextRun& run, std::size_t from, std::size_t to) {
    PlacedRun placed;
    placed.face = run.face;
    placed.script = run.script;
    const std::u32string_view shown = std::u32string_view(text_).substr(from, to - from);
    placed.text = Utf8::Encode(shown);
    // Arabic letters left unjoined by the right-to-left shaper are joined here, by the face.
    if (rightToLeftVisual_ && run.script == "Arab" && RightToLeftShaper::HasLettersToJoin(shown)) {
      placed.rightToLeft = true;
      placed.readingOrderText = Utf8::Encode(RightToLeftShaper::ReadingOrder(shown));
    }
    std::shared_ptr<TTF_Font> font = library_.Open(*run.face, pixelSize_);
    if (!font) return placed;
    FontLibrary::PrepareForRun(font.get(), run.script, placed.rightToLeft);
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font.get(), placed.ShapedText().c_str(), &width, &height) != 0) return placed;
    const int fontAscent = TTF_FontAscent(font.get());
    const int fontHeight = TTF_FontHeight(font.get());
    HarfBuzzRunShaper::InkReach ink;
    if (height > fontHeight || placed.rightToLeft) {
      ink = HarfBuzzRunShaper::Ink(library_.HarfBuzzFont(*run.face), placed.ShapedText(), run.script, pixelSize_,
                                   placed.rightToLeft);
    }
    int above = 0;
    if (height > fontHeight) {
      // SDL_ttf grows the surface for ink past the ascent or the descent alike; only the part
      // above moves the baseline down.
      above = std::clamp(ink.above - fontAscent, 0, height - fontHeight);
    }
    placed.width = width;
    placed.ascent = fontAscent + above;
    placed.descent = height - placed.ascent;
    placed.lineAscent = placed.ascent;
    placed.lineDescent = placed.descent;
    if (placed.rightToLeft) {
      // A pixel more each way for the edge of the ink's antialiasing.
      placed.lineAscent = std::min(placed.ascent, ink.above + 1);
      placed.lineDescent = std::min(placed.descent, ink.below + 1);
    }
    // Faces whose ascent and descent hug their glyphs (Hangul faces) keep lines apart through
    // their line gap.
    placed.lineSkip = std::max(TTF_FontLineSkip(font.get()), fontHeight) + above;
    return placed;
  }

 private:
  FontLibrary& library_;
  const std::u32string& text_;
  const std::vector<TextRun>& runs_;
  int pixelSize_;
  bool rightToLeftVisual_;
  std::map<std::pair<std::size_t, std::size_t>, int> widths_;
};

// Break opportunities as pieces; a piece wider than the line is cut into its clusters.
std::vector<Piece> MakePieces(const std::u32string& text, ParagraphMeasurer& measurer, int maxWidth,
                              bool* brokeWords) {
  std::vector<Piece> pieces;
  std::size_t start = 0;
  auto addPiece = [&](std::size_t begin, std::size_t end, std::size_t glueBegin,
                      std::size_t glueEnd) {
    if (measurer.Width(begin, end) > maxWidth) {
      std::vector<std::size_t> cuts = LineBreaker::ClusterBoundaries(text, begin, end);
      if (!cuts.empty()) *brokeWords = true;
      std::size_t from = begin;
      for (std::size_t cut : cuts) {
        pieces.push_back({from, cut, cut, cut});
        from = cut;
      }
      pieces.push_back({from, end, glueBegin, glueEnd});
      return;
    }
    pieces.push_back({begin, end, glueBegin, glueEnd});
  };
  for (const BreakOpportunity& opportunity : LineBreaker::Opportunities(text)) {
    addPiece(start, opportunity.begin, opportunity.begin, opportunity.end);
    start = opportunity.end;
  }
  addPiece(start, text.size(), text.size(), text.size());
  return pieces;
}

// Greedy filling. Left to right, or from the right end for visual right-to-left text, where
// the logical start of the paragraph is the rightmost piece.
std::vector<std::pair<std::size_t, std::size_t>> FillLines(const std::vector<Piece>& pieces,
                                                           ParagraphMeasurer& measurer,
                                                           int maxWidth, bool fromRight) {
  std::vector<std::pair<std::size_t, std::size_t>> lines;  // first and last piece, inclusive
  if (pieces.empty()) return lines;
  const std::size_t count = pieces.size();
  auto pieceWidth = [&](std::size_t k) { return measurer.Width(pieces[k].begin, pieces[k].end); };
  auto glueWidth = [&](std::size_t k) {
    return measurer.Width(pieces[k].glueBegin, pieces[k].glueEnd);
  };
  if (!fromRight) {
    std::size_t first = 0;
    int width = pieceWidth(0);
    for (std::size_t k = 1; k < count; ++k) {
      const int added = glueWidth(k - 1) + pieceWidth(k);
      if (width + added <= maxWidth) {
        width += added;
      } else {
        lines.emplace_back(first, k - 1);
        first = k;
        width = pieceWidth(k);
      }
    }
    lines.emplace_back(first, count - 1);
  } else {
    std::size_t last = count - 1;
    int width = pieceWidth(last);
    for (std::size_t k = count - 1; k-- > 0;) {
      const int added = glueWidth(k) + pieceWidth(k);
      if (width + added <= maxWidth) {
        width += added;
      } else {
        lines.emplace_back(k + 1, last);
        last = k;
        width = pieceWidth(k);
      }
    }
    lines.emplace_back(0, last);
  }
  return lines;
}

// Where the best fit probably lies, from the layout at the largest size: a line's width and
// height grow with the size, and wrapped text's height with its square (more lines, each
// taller). Nothing when the extent says nothing (no text, or words split at that size).
std::optional<int> FittingSizeGuess(const TextRequest& request, const TextLayoutResult& largest) {
  if (largest.textWidth <= 0 || largest.textHeight <= 0 || largest.brokeWords) return std::nullopt;
  const int padX = request.boxWidth > 0 ? request.padding : 0;
  const int padY = request.boxHeight > 0 ? request.padding : 0;
  double ratio = 1.0;
  if (request.boxWidth > 0) {
    ratio = std::min(ratio, static_cast<double>(request.boxWidth - 2 * padX) / largest.textWidth);
  }
  if (request.boxHeight > 0) {
    const double tall = static_cast<double>(request.boxHeight - 2 * padY) / largest.textHeight;
    const bool wraps = request.wrap && request.boxWidth > 0 && largest.lines.size() > 1;
    ratio = std::min(ratio, wraps ? std::sqrt(std::max(tall, 0.0)) : tall);
  }
  if (!(ratio > 0)) return std::nullopt;
  return static_cast<int>(std::floor(largest.pixelSize * ratio));
}

}  // namespace

TextLayoutResult TextLayout::LayAtSize(const TextRequest& original, int pixelSize) {
  const TextRequest request = Sanitized(original);
  TextLayoutResult result;
  result.pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const std::vector<const FontFace*>& chain = library_.Chain(request.font);
  const std::u32string text = CleanText(Utf8::Decode(request.text));
  const bool wraps = request.wrap && request.boxWidth > 0;
  const int padX = request.boxWidth > 0 ? request.padding : 0;
  const int padY = request.boxHeight > 0 ? request.padding : 0;
  const int maxWidth = wraps ? request.boxWidth - 2 * padX : kUnbounded;
  TextRunSplitter splitter(library_);

  if (chain.empty()) {
    // No font table: nothing can be drawn, which is what the caller has to know.
    result.missingGlyphs = !text.empty();
  } else {
    for (const std::u32string& paragraph : SplitParagraphs(text)) {
      const std::vector<TextRun> runs = splitter.Split(paragraph, chain);
      for (const TextRun& run : runs)
        result.missingGlyphs = result.missingGlyphs || run.missingGlyphs;
      ParagraphMeasurer measurer(library_, paragraph, runs, result.pixelSize, request.rightToLeftVisual);

      std::vector<std::pair<std::size_t, std::size_t>> ranges;  // code point ranges of lines
      if (paragraph.empty() || !wraps) {
        ranges.emplace_back(0, paragraph.size());
      } else {
        const std::vector<Piece> pieces =
            MakePieces(paragraph, measurer, maxWidth, &result.brokeWords);
        for (auto [first, last] :
             FillLines(pieces, measurer, maxWidth, request.rightToLeftVisual)) {
          ranges.emplace_back(pieces[first].begin, pieces[last].end);
        }
      }

      for (auto [begin, end] : ranges) {
        PlacedLine line;
        for (const TextRun& run : runs) {
          const std::size_t from = std::max(begin, run.begin);
          const std::size_t to = std::min(end, run.end);
          if (from >= to) continue;
          PlacedRun placed = measurer.Place(run, from, to);
          placed.x = line.width;
          line.width += placed.width;
          line.ascent = std::max(line.ascent, placed.lineAscent);
          line.descent = std::max(line.descent, placed.lineDescent);
          line.lineSkip = std::max(line.lineSkip, placed.lineSkip);
          line.runs.push_back(std::move(placed));
        }
        if (line.runs.empty()) {
          // An empty line is as high as the field's first face.
          if (std::shared_ptr<TTF_Font> font = library_.Open(*chain.front(), result.pixelSize)) {
            line.ascent = TTF_FontAscent(font.get());
            line.descent = TTF_FontHeight(font.get()) - line.ascent;
            line.lineSkip = std::max(TTF_FontLineSkip(font.get()), TTF_FontHeight(font.get()));
          }
        }
        result.lines.push_back(std::move(line));
      }
    }
  }

  const float spacing = request.lineSpacing;
  int top = 0;
  for (std::size_t i = 0; i < result.lines.size(); ++i) {
    PlacedLine& line = result.lines[i];
    line.top = top;
    result.textWidth = std::max(result.textWidth, line.width);
    result.textHeight = top + line.ascent + line.descent;
    top += static_cast<int>(std::lround(std::max(line.ascent + line.descent, line.lineSkip) * spacing));
  }

  result.pictureWidth =
      request.boxWidth > 0 ? request.boxWidth : std::min(result.textWidth, kMaxPictureSide);
  result.pictureHeight =
      request.boxHeight > 0 ? request.boxHeight : std::min(result.textHeight, kMaxPictureSide);
  int verticalOffset = padY;
  if (request.vertical == VerticalAlignment::Middle) {
    verticalOffset = (result.pictureHeight - result.textHeight) / 2;
  } else if (request.vertical == VerticalAlignment::Bottom) {
    verticalOffset = result.pictureHeight - result.textHeight - padY;
  }
  for (PlacedLine& line : result.lines) {
    line.top += verticalOffset;
    if (request.horizontal == HorizontalAlignment::Center) {
      line.x = (result.pictureWidth - line.width) / 2;
    } else if (request.horizontal == HorizontalAlignment::Right) {
      line.x = result.pictureWidth - line.width - padX;
    } else {
      line.x = padX;
    }
  }
  // Blank lines alone draw nothing that could be cut.
  const bool drawsSomething =
      std::any_of(result.lines.begin(), result.lines.end(),
                  [](const PlacedLine& line) { return !line.runs.empty(); });
  result.overflow = drawsSomething && (result.textWidth > result.pictureWidth ||
                                       result.textHeight > result.pictureHeight);
  result.crowded = drawsSomething && (result.textWidth > result.pictureWidth - 2 * padX ||
                                      result.textHeight > result.pictureHeight - 2 * padY);
  return result;
}

TextLayoutResult TextLayout::Lay(const TextRequest& original) {
  const TextRequest request = Sanitized(original);
  const int largest = request.pixelSize;
  const bool bounded = request.boxWidth > 0 || request.boxHeight > 0;
  if (!request.bestFit || !bounded) return LayAtSize(request, largest);
  auto fits = [](const TextLayoutResult& r) { return !r.overflow && !r.crowded && !r.brokeWords; };

  TextLayoutResult best = LayAtSize(request, largest);
  if (fits(best)) return best;
  const int smallest = request.minPixelSize;
  // The largest size that fits; width and height shrink with the size. Each size tried is a
  // layout of its own, so the search starts where the text's extent at the largest size says
  // the fit lies, and then tries its neighbour: usually two tries, not half a dozen.
  int low = smallest;
  int high = largest - 1;
  std::optional<int> next = FittingSizeGuess(request, best);
  bool firstTry = true;
  bool found = false;
  while (low <= high) {
    const int middle = next ? std::clamp(*next, low, high) : low + (high - low) / 2;
    next.reset();
    TextLayoutResult attempt = LayAtSize(request, middle);
    const bool fitted = fits(attempt);
    if (fitted) {
      best = std::move(attempt);
      found = true;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
    if (firstTry) next = fitted ? middle + 1 : middle - 1;
    firstTry = false;
  }
  if (!found) best = LayAtSize(request, smallest);
  return best;
}

}  // namespace glimmer
