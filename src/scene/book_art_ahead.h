#pragma once

#include "platform/core/component.h"

namespace glimmer {

class BookArt;

// On the main menu: once it has been shown for a moment (the player looking at it, nothing else
// to do), the book's pictures are decoded ahead on the worker pool, so that opening the book from
// the menu does not stop on a frame to decode them. A level loaded meanwhile lets go of them (it
// unloads what nobody holds).
class BookArtAhead : public Component {
 public:
  BookArt* art = nullptr;
  // Frames the menu is shown before the decoding starts.
  int shownFrames = 30;

 protected:
  void OnEnable() override { framesShown_ = 0; }
  void OnFrame() override;

 private:
  int framesShown_ = 0;
};

}  // namespace glimmer
