#pragma once

#include "art_output.h"

namespace glimmer::art {

// The small living things of the menus: a lantern that switches on and off, a clock with its
// three hands, and the frames of a twinkling star.
class DecorArt {
 public:
  static void DrawAll(ArtOutput& out);

 private:
  static void DrawLantern(ArtOutput& out);
  static void DrawClock(ArtOutput& out);
  static void DrawTwinkle(ArtOutput& out);
};

}  // namespace glimmer::art
