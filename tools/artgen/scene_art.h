#pragma once

#include "art_output.h"

namespace glimmer::art {

// The full-screen backgrounds (main menu, level screen) and the four package collages of the
// download panel.
class SceneArt {
 public:
  static constexpr int kScreenWidth = 480;
  static constexpr int kScreenHeight = 1039;
  static constexpr int kCollageWidth = 400;
  static constexpr int kCollageHeight = 240;

  static void DrawAll(ArtOutput& out);

 private:
  static void DrawMenuBackground(ArtOutput& out);
  static void DrawLevelBackground(ArtOutput& out);
  static void DrawCollages(ArtOutput& out);
};

}  // namespace glimmer::art
