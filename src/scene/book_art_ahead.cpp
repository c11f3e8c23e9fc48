/*
 * Counts frames after each enabling and requests the early decoding when the count equals
 * shownFrames.
 */
#include "scene/book_art_ahead.h"

#include "scene/book_art.h"

namespace glimmer {

void BookArtAhead::OnFrame() {
  if (art && ++framesShown_ == shownFrames) art->DecodeAhead();
}

}  // namespace glimmer
