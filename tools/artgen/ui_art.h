#pragma once

#include "art_output.h"

namespace glimmer::art {

// The interface pictures: the switch and zoom buttons the game loads by path, the panel
// masks, and the scene's buttons, panels, coins, stars, markers and effect particles.
class UiArt {
 public:
  static void DrawAll(ArtOutput& out);

 private:
  static void DrawButtons(ArtOutput& out);
  static void DrawPanels(ArtOutput& out);
  static void DrawTokens(ArtOutput& out);
  static void DrawEffects(ArtOutput& out);
  static void DrawFrames(ArtOutput& out);
};

}  // namespace glimmer::art
