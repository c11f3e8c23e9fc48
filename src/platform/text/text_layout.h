#pragma once

#include <string>
#include <vector>

#include "platform/text/font_library.h"
#include "platform/text/text_request.h"

namespace glimmer {

// One run placed on its line. `x` is from the line's left end; the run's surface from SDL_ttf
// is drawn with its top at (line baseline - ascent).
struct PlacedRun {
  std::string text;  // UTF-8, as shown from left to right
  const FontFace* face = nullptr;
  std::string script;
  // An Arabic-script stretch of visual right-to-left text with letters left unjoined: the face
  // shapes it right to left, from `readingOrderText`, so that they join the face's own way.
  bool rightToLeft = false;
  std::string readingOrderText;
  int x = 0;
  int width = 0;
  int ascent = 0;   // pixels of the run's surface above its baseline
  int descent = 0;  // pixels below
  // What of them the line makes room for: all of it, or only its ink for a run the face joins
  // (a Nastaliq face's ascent keeps room for its tallest stacked words, twice what a caption
  // usually reaches, and would draw every label at half size).
  int lineAscent = 0;
  int lineDescent = 0;
  int lineSkip = 0;  // the face's distance from one baseline to the next, gap included

  // What the face is given to shape.
  const std::string& ShapedText() const { return rightToLeft ? readingOrderText : text; }
};

struct PlacedLine {
  std::vector<PlacedRun> runs;
  int x = 0;    // left end within the picture
  int top = 0;  // rows from the top of the picture
  int width = 0;
  int ascent = 0;
  int descent = 0;
  int lineSkip = 0;  // the largest of its runs' faces: the pitch to the next line at spacing 1
  int Baseline() const { return top + ascent; }
};

struct TextLayoutResult {
  std::vector<PlacedLine> lines;
  int pixelSize = 0;     // the size laid out (smaller than asked under best fit)
  int pictureWidth = 0;  // the box, or the text's extent where the box is unbounded
  int pictureHeight = 0;
  int textWidth = 0;        // widest line
  int textHeight = 0;       // first line's top to last line's bottom
  bool overflow = false;    // some text lies outside the box (cut when drawn)
  bool crowded = false;     // some text lies inside the margin the request keeps clear
  bool brokeWords = false;  // a word had to be split because it is wider than the box
  bool missingGlyphs = false;

  bool Overflowed() const { return overflow; }
  bool HasMissingGlyphs() const { return missingGlyphs; }
};

// Lays a text request out in lines and runs: runs by script and face coverage, lines broken at
// spaces, between CJK characters and between Thai clusters, words split only when they are
// wider than the box, best fit by shrinking the size.
class TextLayout {
 public:
  explicit TextLayout(FontLibrary& library) : library_(library) {}

  TextLayoutResult Lay(const TextRequest& request);
  // One attempt at one size, without best fit.
  TextLayoutResult LayAtSize(const TextRequest& request, int pixelSize);

 private:
  FontLibrary& library_;
};

}  // namespace glimmer
