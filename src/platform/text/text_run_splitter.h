#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/font_library.h"

namespace glimmer {

// A stretch of one paragraph drawn with one face and shaped with one script.
struct TextRun {
  std::size_t begin = 0;  // code point indices into the paragraph, end exclusive
  std::size_t end = 0;
  const FontFace* face = nullptr;
  std::string script;  // four-letter tag given to SDL_ttf ("Latn", "Beng", "Arab", ...)
  bool missingGlyphs = false;

  std::size_t Length() const { return end - begin; }
};

// Cuts a paragraph into runs, since SDL_ttf shapes with one face and one script per call and
// has no fallback of its own:
// - by Unicode script (characters of no script of their own, such as spaces, digits and
//   punctuation, take the script of the text before them; marks and joiners stay with their
//   base);
// - by coverage: the stretch of one script is drawn by the first face of the chain that has
//   glyphs for all of it; if no face has, word by word the same way, and a word no single face
//   covers is cut where the covering face has to change. A space takes the face of the word
//   before it if that face has it.
// A character no face covers is drawn by the chain's last face (as a box), flagged and logged
// once.
class TextRunSplitter {
 public:
  static constexpr std::size_t kMaxChainLength = 64;

  explicit TextRunSplitter(FontLibrary& library) : library_(library) {}

  std::vector<TextRun> Split(std::u32string_view paragraph,
                             const std::vector<const FontFace*>& chain);

 private:
  FontLibrary& library_;
};

}  // namespace glimmer
