#pragma once

#include "art_output.h"

namespace glimmer::art {

// The desktop's rewarded video: a looping animation of a treasure chest that opens under a
// night sky and throws coins, as numbered frames with the video's description beside them.
class VideoArt {
 public:
  static constexpr const char* kFolder = "Video/glimmerdown-rewarded-video";
  static constexpr int kFrames = 16;
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 640;

  static void DrawAll(ArtOutput& out);
};

}  // namespace glimmer::art
