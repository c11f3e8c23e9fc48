#pragma once

#include "art_output.h"
#include "art_surface.h"

namespace glimmer::art {

// The 3D book as content: the animated book model with its ten transition clips, the still
// models of its five resting states in three qualities, and the turning leaf with its two clips,
// written as model files under "Models/Book/". The whole book hinges on the middle of its spine,
// so every moving part (covers, bundles of pages, leaves) turns about one line and lands exactly
// where the resting models have it.
class BookModel {
 public:
  // Everything dressed with the cover material samples this picture: cover art, endpapers,
  // spine and the gilt and paper edges. Regions in pixels from the top-left of the atlas.
  static constexpr int kAtlasSize = 1024;
  struct Region {
    int x, y, w, h;
  };
  static constexpr Region kFrontOutside = {0, 0, 412, 512};
  static constexpr Region kBackOutside = {412, 0, 412, 512};
  static constexpr Region kInside = {0, 512, 412, 512};
  static constexpr Region kSpine = {824, 0, 48, 512};
  static constexpr Region kGilt = {412, 512, 612, 96};
  static constexpr Region kPaperEdge = {412, 608, 612, 96};
  static constexpr Region kCoverEdge = {412, 704, 612, 32};
  static constexpr Region kHeadband = {412, 736, 612, 32};

  // Paints the edge regions (gilt, paper, cover edge, headband) into the atlas.
  static void PaintEdges(ArtSurface& atlas);
  static void WriteAll(ArtOutput& out);
};

}  // namespace glimmer::art
